// One effect of a feedback player: spawn a copy, play a sound, switch objects on or off, or any
// effect the game adds. Effects sit on the player's object or below it and play in that order.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Feedback : public Component {
public:
    bool Active = true;      // an inactive effect is skipped
    float InitialDelay = 0;  // seconds between the play request and the effect

    // The object the player was initialised with (its owner), or none.
    void Initialization(GameObject* owner) { m_owner = owner; }
    GameObject* Owner() const { return m_owner.get(); }
    virtual void Play(Vec3 position, float intensity) = 0;
    virtual void Stop() {}

    static void reflect(Reflector<Feedback>& r) { r.field(FIELD(Active)).field(FIELD(InitialDelay)); }

private:
    Ref<GameObject> m_owner;
};

}  // namespace miasto
