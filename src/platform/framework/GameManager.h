// What the framework keeps across scene loads: the point of entry an exit asked for, and whether
// the game is paused. Reached through the engine's persistent state.
#pragma once

namespace miasto {

struct Services;

struct GameManagerState {
    int nextPointOfEntry = -1;  // set by an exit that uses points of entry; taken once by the next level
    bool paused = false;
};

// The event bus's game events.
struct UnPauseEvent {};
struct RespawnStartedEvent {};

GameManagerState& gameManager(Services& services);

}  // namespace miasto
