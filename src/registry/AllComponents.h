#pragma once
namespace miasto {
// Every component type of the game: platform, framework and each subsystem, in that order.
void registerAllComponents();
}  // namespace miasto
