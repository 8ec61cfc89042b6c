// Escape pauses the game on a desktop: the world stops (time scale 0) and a panel offers to resume
// or quit; Escape again, or Resume, carries on.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class PauseMenu : public Component {
public:
    Ref<GameObject> panel;       // shown while paused
    std::string key = "escape";  // the key that pauses and resumes
    bool paused = false;

    void update() override;
    void Pause();
    void Resume();
    void Quit();
    void onDestroy() override;

    static void reflect(Reflector<PauseMenu>& r) {
        r.field(FIELD(panel)).field(FIELD(key)).field(FIELD(paused)).op(OP(Pause)).op(OP(Resume)).op(OP(Quit));
    }

private:
    float m_timeScaleBefore = 1;
};

}  // namespace miasto
