#pragma once
namespace miasto {
// The hover cars: controller, driving and orientation abilities, door scripts.
void registerVehiclesTypes();
}  // namespace miasto
