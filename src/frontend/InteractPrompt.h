// A short prompt on screen while the player stands where pressing the interact button acts:
// "E: get in" at a car door. Put it on the object whose trigger volume marks the spot (a car
// door, a shop entrance, a house door, someone to talk to) with the words for what happens;
// the interface's PromptLabel shows it, naming the key or controller button in use.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class InteractPrompt : public Component {
public:
    std::string action = "interact";  // what pressing does, as the player reads it: "get in"
    std::string button = "Auto";      // the input button that acts here
    std::string who = "PlayerA";      // the object whose presence in the volume shows the prompt
    bool inside = false;              // the player stands in the volume now

    // "E: get in" with the glyph of the device in use.
    std::string promptText() const;

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override;

    static void reflect(Reflector<InteractPrompt>& r) {
        r.field(FIELD(action)).field(FIELD(button)).field(FIELD(who)).field(FIELD(inside));
    }

private:
    void offer();
    void withdraw();
};

}  // namespace miasto
