// The player's input as characters read it: primary (movement) and secondary (aim) vectors and
// the buttons, from the keyboard axes on desktop or from the on-screen controls on mobile. It also
// switches the on-screen layout between walking and driving, and shows the mission, drone and
// shield buttons when they apply.
#pragma once

#include <climits>

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CanvasGroup;
class Image;
class TouchJoystick;

enum class MovementControls { Joystick, Arrows };
inline auto enumNames(MovementControls) { return std::array{"Joystick", "Arrows"}; }

class InputManager : public Component {
public:
    // Framework settings.
    std::string PlayerID = "Player1";
    bool InputDetectionActive = true;  // false ignores every device
    bool ForceMobileMode = false;      // behave as on a phone on any device
    bool IsMobile = false;             // decided at start from the device and ForceMobileMode
    MovementControls MovementControl = MovementControls::Joystick;
    Vec2 PrimaryMovement;  // -1..1 per axis
    Vec2 SecondaryMovement;

    // The game's on-screen control set.
    int wsiada = 0;         // interact: +1 per press, 0 on release; exactly 1 is "held"
    bool autokola = false;  // the player is in a car
    Ref<CanvasGroup> arrowsobj, joystickobj;
    Ref<GameObject> CarCamera, MissionCanvas, MissionButton;
    Ref<CanvasGroup> ButtonPistol, ButtonThunder, ButtonDoors, ButtonRadio, ButtonRun, ButtonDron, ButtonShield;
    Ref<Image> ButtonPistolim, ButtonThunderim, ButtonDoorsim, ButtonRadioim, ButtonRunim, ButtonDronim, ButtonShieldim;
    Ref<GameObject> ButtonDronO, ButtonShieldO;
    int numerdrona = 0, numershielda = 0;  // last "PierwszyDron" and "PierwszyShield" read
    Ref<TouchJoystick> AimStick;

    void start() override;
    void update() override;

    void WejdzAuto() {
        if (wsiada < INT_MAX) wsiada += 1;
    }  // held for ages stays "not exactly 1"
    void OdcisnijWejdzAuto() { wsiada = 0; }
    void Misje();
    void SetMovement1(Vec2 value);
    void SetMovemento2(Vec2 value);
    void SetSecondaryMovement(Vec2 value);
    void SetMovement(Vec2 value) { SetMovement1(value); }

    // The interact request the game's components test: held on screen, or "Auto" pressed now.
    bool InteractRequested() const;
    // The crouch button went down this frame.
    bool CrouchButtonDown() const;

    static void reflect(Reflector<InputManager>& r);

private:
    void readDesktopInput();
    void applyDrivingLayout();
    void applyWalkingLayout();
};

}  // namespace miasto
