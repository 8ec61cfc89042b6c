#include "frontend/PromptLabel.h"

#include <algorithm>

#include "frontend/InteractPrompt.h"
#include "platform/ui/UiElements.h"

namespace miasto {

void PromptLabel::offer(InteractPrompt* prompt) {
    withdraw(prompt);
    m_offers.emplace_back(prompt);
}

void PromptLabel::withdraw(InteractPrompt* prompt) {
    std::erase_if(m_offers, [&](const Ref<InteractPrompt>& r) { return !r.get() || r.get() == prompt; });
}

void PromptLabel::lateUpdate() {
    // A prompt whose object went away (a car driven off and destroyed) leaves no stale text.
    std::erase_if(m_offers, [](const Ref<InteractPrompt>& r) {
        InteractPrompt* p = r.get();
        return !p || !p->isActiveAndEnabled() || !p->inside;
    });
    shown = m_offers.empty() ? std::string() : m_offers.back()->promptText();
    if (Text* t = label.get()) {
        t->text = shown;
        t->setEnabled(!shown.empty());
    }
    if (Image* i = background.get()) i->setEnabled(!shown.empty());
}

}  // namespace miasto
