/*
 * Each frame reads the bound movement keys and shifts the object's world position along x and z,
 * leaving y alone. The step is speed times the frame time, so the pace doesn't depend on the frame
 * rate: at 20 units per second a 0.05 s frame moves it 1 unit.
 */
#include "camera/WASDMovement.h"

#include "platform/input/BindingsFile.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/scene/Scene.h"

namespace miasto {

void WASDMovement::update() {
    Input* in = services().input;
    if (!in) return;
    Vec3 p = transform().position();
    const float step = speed * time().deltaTime;
    // The movement keys as the player bound them (WASD and the arrows unless rebound).
    static const InputBindings kDefaults = InputBindings::defaults();
    // Without a bindings service the built-in defaults apply, so movement still works.
    const InputBindings& keys = services().bindings ? services().bindings->values() : kDefaults;
    // The four tests are independent, so opposite keys held together cancel out.
    if (boundKeyHeld(*in, keys, "Vertical", true)) p.z += step;
    if (boundKeyHeld(*in, keys, "Vertical", false)) p.z -= step;
    if (boundKeyHeld(*in, keys, "Horizontal", true)) p.x += step;
    if (boundKeyHeld(*in, keys, "Horizontal", false)) p.x -= step;
    transform().setPosition(p);
}

}  // namespace miasto
