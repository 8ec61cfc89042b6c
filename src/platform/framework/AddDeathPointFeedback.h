// Effect: counts a kill towards the wanted level on the inventory screen's input manager.
#pragma once

#include <string>

#include "platform/framework/Feedback.h"

namespace miasto {

class InventoryInputManager;

class AddDeathPointFeedback : public Feedback {
public:
    std::string Label = "Deaths";
    Ref<InventoryInputManager> _InventoryInputManager;

    void start() override;
    void Play(Vec3 position, float intensity) override;

    static void reflect(Reflector<AddDeathPointFeedback>& r) {
        r.field(FIELD(Label)).field(FIELD(_InventoryInputManager));
    }
};

}  // namespace miasto
