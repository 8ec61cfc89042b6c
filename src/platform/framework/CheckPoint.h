// Checkpoints and respawn. A checkpoint the player walks into becomes the current one; respawning
// there puts the player back on its feet at the checkpoint and then tells every respawnable
// component of the scene, switched-off ones included, through OnPlayerRespawn.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CheckPoint;

// What a component implements to hear of the player's respawns. Every component of the scene that
// implements it is registered by being there: the broadcast walks the scene, inactive objects too.
class Respawnable {
public:
    virtual ~Respawnable() = default;
    virtual void OnPlayerRespawn(CheckPoint* checkpoint, GameObject* player) = 0;
};

class CheckPoint : public Component {
public:
    std::string PlayerName = "PlayerA";  // the object put back here
    bool Current = false;                // the checkpoint the player respawns at

    void onTriggerEnter(Collider& other) override;
    // Makes this the scene's current checkpoint (the others stop being it).
    void Activate();
    // Puts the player here (revived, switched on) and tells every respawnable of the scene.
    void RespawnPlayerHere();
    // The broadcast alone: every Respawnable of the scene, inactive ones included.
    static int BroadcastRespawn(Scene& scene, CheckPoint* checkpoint, GameObject* player);
    // The scene's current checkpoint, or none.
    static CheckPoint* CurrentIn(Scene& scene);

    static void reflect(Reflector<CheckPoint>& r) {
        r.field(FIELD(PlayerName)).field(FIELD(Current)).op(OP(Activate)).op(OP(RespawnPlayerHere));
    }
};

}  // namespace miasto
