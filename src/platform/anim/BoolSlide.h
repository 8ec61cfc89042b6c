// Shows an animator's bool on screen without a clip: while the parameter is set the object slides
// from where the scene put it by Offset (local units), and back when it clears. A door leaf that
// a door script opens through its animator moves this way, and its collider with it.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Animator;

class BoolSlide : public Component {
public:
    Ref<Animator> animator;  // whose parameter is read
    std::string parameter;   // bool parameter name
    Vec3 Offset;             // local offset while the parameter is set
    float speed = 2;         // fraction of the way per second

    void start() override;
    void lateUpdate() override;

    static void reflect(Reflector<BoolSlide>& r) {
        r.field(FIELD(animator)).field(FIELD(parameter)).field(FIELD(Offset)).field(FIELD(speed));
    }

private:
    Vec3 m_rest;
    float m_t = 0;
};

}  // namespace miasto
