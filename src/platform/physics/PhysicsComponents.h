#pragma once

namespace miasto {
// Rigidbody, the collider shapes and CharacterController; Collider must be registered first.
void registerPhysicsTypes();
}  // namespace miasto
