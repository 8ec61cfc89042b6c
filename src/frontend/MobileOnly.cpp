/*
 * Decides once, on waking; without an input service the device counts as a desktop.
 */
#include "frontend/MobileOnly.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace miasto {

void MobileOnly::awake() {
    Input* in = services().input;
    bool mobile = in && in->mobile();
    if (!mobile && !showOnDesktop) gameObject().setActive(false);
}

}  // namespace miasto
