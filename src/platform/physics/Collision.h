// What collision and capsule-mover notifications hand to components.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <array>

namespace miasto {

class Collider;
class Rigidbody;
class GameObject;
class CharacterController;

// One side's view of a collision: the other collider, its body and object, and the contacts
// with normals pointing from the other collider towards this one.
struct Collision {
    Collider* collider = nullptr;
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the other collider's body; may be none
    GameObject* gameObject = nullptr;  // the other collider's object
    Vec3 relativeVelocity;             // the other body's velocity less this one's, after the step
    Vec3 impulse;                      // total impulse on this side this step
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};
};

// A touch reported while a CharacterController moves.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

}  // namespace miasto
