// Short lines of text over the game for a few seconds ("press again to get out", "progress will
// not be saved"): the windowed game draws the newest; headless runs and tests read it back.
#pragma once

#include <string>

namespace miasto {

class Notices {
public:
    void show(std::string text, float seconds) {
        m_text = std::move(text);
        m_left = seconds;
    }
    void advance(float dt) {
        if (m_left > 0) m_left -= dt;
    }
    // The notice showing now, or empty.
    std::string current() const { return m_left > 0 ? m_text : std::string(); }

private:
    std::string m_text;
    float m_left = 0;
};

}  // namespace miasto
