/*
 * Marks one checkpoint of the scene as current and brings the player back to a checkpoint.
 * Entering the trigger leads to Activate, which clears the flag on the scene's checkpoints before
 * setting its own. RespawnPlayerHere activates too, then moves, switches on and revives the player
 * before BroadcastRespawn, so listeners find the player already restored.
 */
#include "platform/framework/CheckPoint.h"

#include "platform/framework/Health.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CheckPoint::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() == PlayerName || other.gameObject().compareTag("Player")) Activate();
}

void CheckPoint::Activate() {
    for (GameObject* o : scene().objects())
        for (CheckPoint* c : o->getComponents<CheckPoint>()) c->Current = false;
    Current = true;
}

CheckPoint* CheckPoint::CurrentIn(Scene& scene) {
    // If several checkpoints carry the flag, the first in scene order wins; a flag on a template
    // doesn't count.
    for (GameObject* o : scene.objects())
        if (!o->isTemplate())
            for (CheckPoint* c : o->getComponents<CheckPoint>())
                if (c->Current) return c;
    return nullptr;
}

void CheckPoint::RespawnPlayerHere() {
    GameObject* player = nullptr;
    for (GameObject* o : scene().objects())
        if (!o->isTemplate() && !o->isDestroyed() && o->name() == PlayerName) {
            player = o;
            break;
        }
    Activate();
    if (player) {
        player->transform().setPosition(transform().position());
        if (!player->activeSelf()) player->setActive(true);
        // A player with health left is moved but keeps that health.
        if (Health* h = player->getComponent<Health>(); h && h->CurrentHealth <= 0) h->Revive();
    }
    // The broadcast goes out even when no player was found, so handlers must accept a null player.
    BroadcastRespawn(scene(), this, player);
}

int CheckPoint::BroadcastRespawn(Scene& scene, CheckPoint* checkpoint, GameObject* player) {
    // Collected first: a respawn may create or switch objects.
    std::vector<Ref<Component>> targets;
    for (GameObject* o : scene.objects()) {
        if (o->isTemplate() || o->isDestroyed()) continue;
        for (const auto& c : o->components())
            if (!c->destroyed() && dynamic_cast<Respawnable*>(c.get())) targets.emplace_back(c.get());
    }
    int n = 0;
    Ref<CheckPoint> cp = checkpoint;
    Ref<GameObject> who = player;
    // Each reference is resolved just before its call, so a component that an earlier handler
    // destroyed is skipped and not counted.
    for (const Ref<Component>& t : targets)
        if (Component* c = t.get()) {
            scene.guarded(*c, "OnPlayerRespawn",
                          [&] { dynamic_cast<Respawnable*>(c)->OnPlayerRespawn(cp.get(), who.get()); });
            ++n;
        }
    return n;
}

}  // namespace miasto
