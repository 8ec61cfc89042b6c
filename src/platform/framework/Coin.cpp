/*
 * Pays out a coin when the player touches it. The trigger handler filters the collider and calls
 * Pick, which sends the points event, adds the money to the stored profile, plays the feedback and
 * switches the object off. Pick makes no check of its own, so calling it directly pays as well.
 */
#include "platform/framework/Coin.h"

#include "platform/engine/EventBus.h"
#include "platform/framework/Character.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/InventoryEvents.h"
#include "platform/scene/Collider.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

void Coin::reflect(Reflector<Coin>& r) {
    r.field(FIELD(PointsToAdd))
        .field(FIELD(Wartosc))
        .field(FIELD(PickedFeedbacks))
        .field(FIELD(DisableObjectOnPick))
        .op(OP(Pick));
}

void Coin::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    Character* c = o.getComponentInParent<Character>();
    const bool player = o.compareTag("Player") ||
        (c && c->CharacterType == CharacterTypes::Player && c->gameObject().compareTag("Player"));
    // A coin that is already switched off pays nothing if another contact is reported.
    if (!player || !isActiveAndEnabled()) return;
    Pick();
}

void Coin::Pick() {
    if (EventBus* bus = services().events) bus->trigger(PointsEvent{PointsToAdd});
    if (SettingsStore* store = services().store) {
        // Summing in 64 bits avoids signed overflow; the casts then wrap the result, so 2147483647
        // plus 1 is stored as -2147483648.
        const int64_t money = int64_t(store->getInt(ProfileKeys::LicznikKasy)) + Wartosc;
        store->setInt(ProfileKeys::LicznikKasy, int32_t(uint32_t(uint64_t(money))));
    }
    if (FeedbackPlayer* f = PickedFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
    if (DisableObjectOnPick) gameObject().setActive(false);
}

}  // namespace miasto
