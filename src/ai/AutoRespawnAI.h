// Brings an AI object back: after AutoRespawnDuration seconds once killed (its components switched
// off meanwhile), or, with no delay, by dropping a replacement at DropPlace. A player respawn at a
// checkpoint revives it too.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/framework/CheckPoint.h"
#include "platform/scene/Component.h"
#include "platform/scene/OpBinding.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Collider;
class FeedbackPlayer;
class RenderComponent;

class AutoRespawnAI : public Component, public Respawnable {
public:
    bool RespawnOnPlayerRespawn = true;
    bool RepositionToInitOnPlayerRespawn = false;
    float AutoRespawnDuration = 0;    // seconds; 0 or less: no delay, a drop instead
    Ref<GameObject> RespawnEffect;    // created on revival
    std::string RespawnSfx;           // played once on revival
    std::vector<OpBinding> OnRevive;  // called at the end of every Revive
    std::vector<Ref<Component>> _otherComponents;
    Ref<Collider> _collider2D;  // the game has no 2D colliders: stays none
    Ref<RenderComponent> _renderer;
    bool _reviving = false;
    float _timeOfDeath = 0;
    bool _firstRespawn = true;
    Vec3 _initialPosition;
    Ref<FeedbackPlayer> RespawnDropFeedbacks;
    Ref<GameObject> DropPlace;

    void start() override;
    void OnPlayerRespawn(CheckPoint* checkpoint, GameObject* player) override;
    void update() override;
    virtual void Kill();
    virtual void Revive();
    virtual void InstantiateRespawnEffect();
    virtual void PlayRespawnSound();

    static void reflect(Reflector<AutoRespawnAI>& r) {
        r.field(FIELD(RespawnOnPlayerRespawn))
            .field(FIELD(RepositionToInitOnPlayerRespawn))
            .field(FIELD(AutoRespawnDuration))
            .field(FIELD(RespawnEffect))
            .field(FIELD(RespawnSfx))
            .field(FIELD(OnRevive))
            .field(FIELD(_reviving))
            .field(FIELD(_timeOfDeath))
            .field(FIELD(_initialPosition))
            .field(FIELD(RespawnDropFeedbacks))
            .field(FIELD(DropPlace))
            .op(OP(Kill))
            .op(OP(Revive));
    }

private:
    void collect();
    bool m_collected = false;
};

}  // namespace miasto
