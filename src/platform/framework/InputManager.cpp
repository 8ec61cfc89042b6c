/*
 * Gathers the movement and aim vectors that characters read and sets the on-screen controls to
 * match. On desktop the vectors are polled from the input axes each frame; on mobile the setters
 * receive them, and those setters do nothing on desktop. Each update also reads the stored drone
 * and shield values, lets the aim follow the movement while the aim stick is idle, and applies the
 * driving or walking layout according to autokola.
 */
#include "platform/framework/InputManager.h"

#include "platform/framework/TouchJoystick.h"
#include "platform/input/Input.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiElements.h"

namespace miasto {

namespace {
void takesInput(CanvasGroup* g, bool takes) {
    if (g) g->setTakesInput(takes);
}
void showImage(Image* i, bool shown) {
    if (i) i->setEnabled(shown);
}
}  // namespace

void InputManager::reflect(Reflector<InputManager>& r) {
    r.field(FIELD(PlayerID))
        .field(FIELD(InputDetectionActive))
        .field(FIELD(ForceMobileMode))
        .field(FIELD(IsMobile))
        .field(FIELD(MovementControl))
        .field(FIELD(PrimaryMovement))
        .field(FIELD(SecondaryMovement))
        .field(FIELD(wsiada))
        .field(FIELD(autokola))
        .field(FIELD(arrowsobj))
        .field(FIELD(joystickobj))
        .field(FIELD(CarCamera))
        .field(FIELD(MissionCanvas))
        .field(FIELD(MissionButton))
        .field(FIELD(ButtonPistol))
        .field(FIELD(ButtonThunder))
        .field(FIELD(ButtonDoors))
        .field(FIELD(ButtonRadio))
        .field(FIELD(ButtonRun))
        .field(FIELD(ButtonDron))
        .field(FIELD(ButtonShield))
        .field(FIELD(ButtonPistolim))
        .field(FIELD(ButtonThunderim))
        .field(FIELD(ButtonDoorsim))
        .field(FIELD(ButtonRadioim))
        .field(FIELD(ButtonRunim))
        .field(FIELD(ButtonDronim))
        .field(FIELD(ButtonShieldim))
        .field(FIELD(ButtonDronO))
        .field(FIELD(ButtonShieldO))
        .field(FIELD(numerdrona))
        .field(FIELD(numershielda))
        .field(FIELD(AimStick))
        .op(OP(WejdzAuto))
        .op(OP(OdcisnijWejdzAuto))
        .op(OP(Misje))
        .op(OP(SetMovement1))
        .op(OP(SetMovemento2))
        .op(OP(SetSecondaryMovement));
}

void InputManager::start() {
    // The framework's own start: decide the device and clear the state.
    Input* in = services().input;
    // Decided once here: a later change of ForceMobileMode has no effect until start runs again.
    IsMobile = ForceMobileMode || (in && in->mobile());
    PrimaryMovement = SecondaryMovement = Vec2{};
    // Then the game's: the mission button belongs to the city only.
    if (GameObject* b = MissionButton.get()) b->setActive(scene().name() == "MiastoBeta");
}

void InputManager::readDesktopInput() {
    Input* in = services().input;
    // On mobile the vectors belong to the setters and must not be overwritten here. With detection
    // switched off they keep their last values and are not zeroed.
    if (!in || IsMobile || !InputDetectionActive) return;
    PrimaryMovement = {in->getAxis("Horizontal"), in->getAxis("Vertical")};
    SecondaryMovement = {in->getAxis("SecondaryHorizontal"), in->getAxis("SecondaryVertical")};
}

void InputManager::update() {
    SettingsStore* store = services().store;
    // Read anew in every frame, so the button appears soon after the stored value stops being 0;
    // with no store it stays hidden.
    numerdrona = store ? store->getInt(ProfileKeys::PierwszyDron) : 0;
    if (GameObject* o = ButtonDronO.get()) o->setActive(numerdrona != 0);
    numershielda = store ? store->getInt(ProfileKeys::PierwszyShield) : 0;
    if (GameObject* o = ButtonShieldO.get()) o->setActive(numershielda != 0);

    readDesktopInput();
    // On a phone the character aims where it walks for as long as the aim stick is left alone,
    // every frame, not only when the stick reports a value.
    if (IsMobile && InputDetectionActive) {
        TouchJoystick* aim = AimStick.get();
        // A missing aim stick counts as idle, so the aim follows the movement then too.
        if (!aim || !aim->dziala) SecondaryMovement = PrimaryMovement;
    }

    // The layout is applied again in each frame, not only on a change, so a switch made elsewhere
    // to these controls lasts until the next update at most.
    if (autokola)
        applyDrivingLayout();
    else
        applyWalkingLayout();
}

void InputManager::applyDrivingLayout() {
    if (GameObject* cam = CarCamera.get()) cam->setActive(true);
    MovementControl = MovementControls::Arrows;
    if (CanvasGroup* j = joystickobj.get()) {
        // This also closes SetMovemento2, which tests the flag, so the hidden stick cannot change
        // the movement while driving.
        j->setTakesInput(false);
        j->alpha = 0;
    }
    // The arrows and the button switching are for phones; on desktop the driving layout leaves the
    // buttons as they are.
    if (CanvasGroup* a = arrowsobj.get(); a && IsMobile) {
        a->setTakesInput(true);
        a->alpha = 40;
        // A button's group and image are switched as a pair, so a hidden button takes no touches.
        for (auto [g, i] :
             {std::pair{ButtonDoors.get(), ButtonDoorsim.get()}, std::pair{ButtonRadio.get(), ButtonRadioim.get()}}) {
            takesInput(g, true);
            showImage(i, true);
        }
        for (auto [g, i] :
             {std::pair{ButtonPistol.get(), ButtonPistolim.get()},
              std::pair{ButtonThunder.get(), ButtonThunderim.get()}, std::pair{ButtonRun.get(), ButtonRunim.get()},
              std::pair{ButtonDron.get(), ButtonDronim.get()}, std::pair{ButtonShield.get(), ButtonShieldim.get()}}) {
            takesInput(g, false);
            showImage(i, false);
        }
    }
}

void InputManager::applyWalkingLayout() {
    if (GameObject* cam = CarCamera.get()) cam->setActive(false);
    // The buttons are switched only if the joystick group exists; doors and radio go off here, the
    // reverse of driving.
    if (CanvasGroup* j = joystickobj.get()) {
        j->gameObject().setActive(true);
        j->setTakesInput(true);
        j->alpha = 100;
        for (auto [g, i] :
             {std::pair{ButtonDoors.get(), ButtonDoorsim.get()}, std::pair{ButtonRadio.get(), ButtonRadioim.get()}}) {
            takesInput(g, false);
            showImage(i, false);
        }
        for (auto [g, i] :
             {std::pair{ButtonPistol.get(), ButtonPistolim.get()},
              std::pair{ButtonThunder.get(), ButtonThunderim.get()}, std::pair{ButtonRun.get(), ButtonRunim.get()},
              std::pair{ButtonDron.get(), ButtonDronim.get()}, std::pair{ButtonShield.get(), ButtonShieldim.get()}}) {
            takesInput(g, true);
            showImage(i, true);
        }
    }
    if (CanvasGroup* a = arrowsobj.get()) {
        a->setTakesInput(false);
        a->alpha = 0;
    }
    // The movement control stays on arrows after the first drive, as the game always did.
}

void InputManager::Misje() {
    if (GameObject* m = MissionCanvas.get()) m->setActive(true);
}

// On desktop the value is dropped, since the axes already fill PrimaryMovement.
void InputManager::SetMovement1(Vec2 value) {
    if (IsMobile && InputDetectionActive) PrimaryMovement = value;
}

void InputManager::SetMovemento2(Vec2 value) {
    CanvasGroup* j = joystickobj.get();
    if (j && j->takesInput()) SetMovement1(value);
}

// An idle or missing stick gives the movement vector, by the same rule as update, so the aim does
// not jump between the two calls.
void InputManager::SetSecondaryMovement(Vec2 value) {
    if (!IsMobile || !InputDetectionActive) return;
    TouchJoystick* aim = AimStick.get();
    SecondaryMovement = (aim && aim->dziala) ? value : PrimaryMovement;
}

bool InputManager::CrouchButtonDown() const {
    Input* in = services().input;
    return InputDetectionActive && in && in->getButtonDown("Crouch");
}

bool InputManager::InteractRequested() const {
    Input* in = services().input;
    // One press makes wsiada 1, and the request holds until the release sets 0; a second press
    // without a release makes it 2, and the request stops.
    return wsiada == 1 || (in && in->getButtonDown("Auto"));
}

}  // namespace miasto
