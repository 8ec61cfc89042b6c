// Plays, stops and clears the particle system on an object through its operations, so the game's
// components need not link the drawing layer. An object without one is left alone.
#pragma once

namespace miasto {

class GameObject;

namespace particles {
void play(GameObject* o);
void stop(GameObject* o);
void clear(GameObject* o);
}  // namespace particles

}  // namespace miasto
