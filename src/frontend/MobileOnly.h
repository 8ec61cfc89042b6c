// Keeps its object (the on-screen sticks and buttons) only on a phone, or with --mobile; a desktop
// player drives with the keyboard and a game controller instead.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class MobileOnly : public Component {
public:
    bool showOnDesktop = false;  // keep the controls on desktop too

    void awake() override;

    static void reflect(Reflector<MobileOnly>& r) { r.field(FIELD(showOnDesktop)); }
};

}  // namespace miasto
