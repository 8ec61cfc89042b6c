// A trigger zone left in the city by its designers: it names an AI activator, and its start,
// entry and exit handlers do nothing.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AktywatorObiektowWPolu : public Component {
public:
    Ref<GameObject> _AIActivator;  // the object of an AI activator; nothing reads it

    void start() override {}
    void onTriggerEnter(Collider&) override {}
    void onTriggerExit(Collider&) override {}

    static void reflect(Reflector<AktywatorObiektowWPolu>& r) { r.field(FIELD(_AIActivator)); }
};

}  // namespace miasto
