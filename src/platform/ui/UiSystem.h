// Pointer events for the interface: a press on the topmost button under the pointer, its release,
// and a click when the release lands on the same button. Runs between physics and the frame's
// per-frame callbacks. Also answers "which button is here" for the windowed front end.
//
// Focus navigation makes every button usable without a pointer: Tab (Shift+Tab back) moves the
// focus at any time; the arrow keys and a controller's d-pad or left stick ("UiUp" ... buttons)
// move it while the game is paused or no player walks the scene (menus); Enter or a controller's
// A ("UiSubmit") clicks the focused button. Only buttons that take input and that no later
// panel covers can take the focus, so a panel opened over others keeps it to itself.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"

namespace miasto {

class Button;
class DragHandler;
class Input;
class Scene;

class UiSystem : public SceneSystem {
public:
    UiSystem(Scene& scene, Input& input) : m_scene(scene), m_input(input) {}
    void beforeUpdate() override;
    // The topmost button that takes input at a point in reference pixels, or none.
    Button* buttonAt(Vec2 referencePoint) const;
    // Window pixels to reference pixels by the input's screen size, which the windowed front end
    // sets to the window's (and a replay to the recorded window's).
    void setScreenSize(float w, float h);
    Vec2 toReference(Vec2 screen) const;

    enum class Move { Up, Down, Left, Right, Next, Previous };
    Button* focused() const;
    void setFocus(Button* button);
    void moveFocus(Move move);
    // The buttons the focus can reach now, in reading order (top to bottom, left to right).
    std::vector<Button*> navigableButtons() const;

private:
    Scene& m_scene;
    Input& m_input;
    Ref<Button> m_pressed;
    Ref<DragHandler> m_dragging;
    DragHandler* dragHandlerAt(Vec2 referencePoint) const;
    void navigate();
    bool menuMode() const;
    Ref<Button> m_focused;
};

}  // namespace miasto
