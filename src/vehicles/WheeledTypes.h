#pragma once

namespace miasto {
// The wheeled cars' component types: the wheel vehicle, its engine sound, the door scripts.
void registerWheeledTypes();
}  // namespace miasto
