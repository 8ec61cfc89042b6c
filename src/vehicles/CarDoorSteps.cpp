#include "vehicles/CarDoorSteps.h"

#include "platform/anim/Animator.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/input/Input.h"
#include "platform/scene/Notices.h"
#include "platform/scene/Scene.h"

namespace miasto::cardoors {

void claimCar(Scene& scene, GameObject& car, Ref<GameObject>& drone, Ref<GameObject>& player,
              Ref<CharacterMovement>& walking) {
    drone = scene.findWithTag("Drone");
    if (GameObject* d = drone.get(); d && d->activeSelf()) scene.destroy(d);
    car.setTag("Player");
    player = scene.find("PlayerA");
    walking = player->getComponent<CharacterMovement>();
    walking->MovementForbidden = true;
}

bool leaveUnlocked(bool& carEnterLock, int& enterlockcount) {
    if (carEnterLock) return true;
    if (enterlockcount < 1) {  // counted without overflow, whatever a scene put in it
        ++enterlockcount;
        return false;
    }
    carEnterLock = true;
    enterlockcount = 0;
    return true;
}

namespace {

std::string secondPressText(const Services& services) {
    // The key or controller button in use gets out, as the door prompts name it; E until a
    // device has said which.
    std::string key = "E";
    if (const Input* in = services.input)
        if (std::string glyph = in->glyph("Auto"); glyph != "Auto") key = glyph;
    return "Press " + key + " (the round button on a phone) once more to get out";
}

}  // namespace

void askForSecondPress(Services& services, bool& told) {
    if (told || !services.notices) return;
    services.notices->show(secondPressText(services), 3);
    told = true;
}

void gotOut(Services& services) {
    // Only that notice goes; a newer one stays.
    if (Notices* n = services.notices; n && n->current() == secondPressText(services)) n->show(std::string(), 0);
}

void getOutAt(GameObject& figure, bool leftFree, GameObject& leftExit, GameObject& rightExit, Animator& door) {
    figure.transform().setPosition((leftFree ? leftExit : rightExit).transform().position());
    door.SetBool(leftFree ? "StartAnimatingL" : "StartAnimatingR", true);
}

}  // namespace miasto::cardoors
