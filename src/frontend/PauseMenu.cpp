#include "frontend/PauseMenu.h"

#include "platform/input/BindingsFile.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace miasto {

void PauseMenu::update() {
    Input* in = services().input;
    // The key, or the "Pause" button (a controller's Start, or a key bound to it).
    if (!in) return;
    // Another panel over the pause panel (the settings) takes Escape and B for itself.
    if (paused && panel.get() && !panel->activeSelf()) return;
    // A controller's B backs out of the pause as Escape does.
    if (paused && in->getButtonDown("UiCancel")) {
        Resume();
        return;
    }
    // With the player's bindings in play the pause key is theirs ("Pause"); `key` then only backs
    // out of the pause, as menus take Escape.
    const BindingsFile* bindings = services().bindings;
    const bool keyPauses = paused || !bindings || bindings->path().empty();
    if (!((keyPauses && in->getKeyDown(key)) || in->getButtonDown("Pause"))) return;
    if (paused)
        Resume();
    else
        Pause();
}

void PauseMenu::Pause() {
    if (paused) return;
    paused = true;
    m_timeScaleBefore = time().timeScale > 0 ? time().timeScale : 1;
    scene().mutableTime().timeScale = 0;
    if (GameObject* p = panel.get()) p->setActive(true);
}

void PauseMenu::Resume() {
    if (!paused) return;
    paused = false;
    scene().mutableTime().timeScale = m_timeScaleBefore;
    if (GameObject* p = panel.get()) p->setActive(false);
}

void PauseMenu::Quit() {
    if (services().scenes) services().scenes->quit();
}

// A scene change while paused must not leave the next scene frozen.
void PauseMenu::onDestroy() {
    if (paused) scene().mutableTime().timeScale = m_timeScaleBefore;
}

}  // namespace miasto
