// The interface's place for interact prompts: the object named "PromptLabel" shows the prompt the
// player walked into last (its text and, when given, a backing image) and hides when there is
// none. Prompts offer themselves here as the player enters their volume.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class InteractPrompt;

class PromptLabel : public Component {
public:
    Ref<Text> label;        // shows "E: get in"
    Ref<Image> background;  // optional; shown with the text
    std::string shown;      // the text on screen now, empty when hidden

    void offer(InteractPrompt* prompt);
    void withdraw(InteractPrompt* prompt);
    void lateUpdate() override;

    static void reflect(Reflector<PromptLabel>& r) {
        r.field(FIELD(label)).field(FIELD(background)).field(FIELD(shown));
    }

private:
    std::vector<Ref<InteractPrompt>> m_offers;  // latest last
};

}  // namespace miasto
