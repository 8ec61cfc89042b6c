// The base of every collider component: what trigger and collision notifications hand to the
// components of both objects. The physics layer derives the shapes (box, sphere, capsule, mesh)
// and registers them with Collider as their base type.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Collider : public Component {
public:
    bool isTrigger = false;  // a volume that reports overlaps and blocks nothing
    Vec3 center;             // local offset of the shape from the object's origin

    static void reflect(Reflector<Collider>& r) { r.field(FIELD(isTrigger)).field(FIELD(center)); }
};

}  // namespace miasto
