// The wheels' part of a physics step: after the components are synced and before the world
// moves, every wheel casts its suspension ray and the wheels of each body are solved together.
#pragma once

#include <vector>

namespace miasto {

class PhysicsWorld;
class WheelCollider;

void stepWheels(PhysicsWorld& world, const std::vector<WheelCollider*>& wheels, float h);

}  // namespace miasto
