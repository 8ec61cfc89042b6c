/*
 * Looks up the shop and drone components once, on the objects set in the scene, then spawns their
 * current objects at the given position on each play. The loot table takes precedence over the
 * shop's object, while the drone is decided separately.
 */
#include "framework_ext/ShopDropsFeedback.h"

#include "gadgets/CharacterReleaseDrone.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "profile/ItemShop.h"

namespace miasto {

void ShopDropsFeedback::reflect(Reflector<ShopDropsFeedback>& r) {
    r.field(FIELD(shopCanvas)).field(FIELD(_ItemShop)).field(FIELD(PlayerGracz)).field(FIELD(_CharacterReleaseDrone));
}

void ShopDropsFeedback::Initialize() {
    if (GameObject* c = shopCanvas.get()) _ItemShop = c->getComponent<ItemShop>();
    if (GameObject* p = PlayerGracz.get()) _CharacterReleaseDrone = p->getComponent<CharacterReleaseDrone>();
    LootDropsFeedback::Initialize();
}

void ShopDropsFeedback::Play(Vec3 position, float) {
    if (!Active) return;
    // Covers a play that comes before anything has initialized the effect.
    if (!m_initialized) Initialize();
    m_playPosition = position;
    if (!ListOfLootToInstantiate.empty()) {
        SpawnLoot();
    } else if (shopCanvas) {
        if (GameObject* item = _ItemShop->currentObject.get()) Spawn(*item, position);
    }
    // Not part of the choice above, so one play can spawn both an item and a drone.
    if (PlayerGracz)
        if (GameObject* drone = _CharacterReleaseDrone->currentObject.get()) Spawn(*drone, position);
}

}  // namespace miasto
