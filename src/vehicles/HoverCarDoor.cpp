#include "vehicles/HoverCarDoor.h"

#include <climits>

#include "vehicles/CarDoorSteps.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/CharacterOrientation3D.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/CharacterOrientation3DCar.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto {

void HoverCarDoor::findInputManager() {
    kamera = scene().findWithTag("UiCamera");
    _inputManager2 = kamera ? kamera->getComponent<InputManager>() : nullptr;
}

void HoverCarDoor::initTakeoverFeedbacks() {
    if (FeedbackPlayer* f = TakeoverFeedbacks.get()) f->Initialization(&gameObject());
}

void HoverCarDoor::findCarParts() {
    _DamageOnTouch = autobody->getComponent<DamageOnTouch>();
    GameObject& car = *auto_;
    _Character = car.getComponent<Character>();
    _characterController = car.getComponent<CharacterController>();
    _TopDownController3DCar = car.getComponent<TopDownController3DCar>();
    _topDownController = car.getComponent<TopDownController>();
    _CharacterCarMovement = car.getComponent<CharacterCarMovement>();
    _CharacterOrientation3DCar = car.getComponent<CharacterOrientation3DCar>();
    _CharacterOrientation3D = car.getComponent<CharacterOrientation3D>();
    _AIBrain = car.getComponent<AIBrain>();
    m_carWalking = car.getComponent<CharacterMovement>();
}

bool HoverCarDoor::enterRequested() const { return _inputManager2->InteractRequested(); }

bool HoverCarDoor::carDriven() const {
    const CharacterCarMovement* m = _CharacterCarMovement.get();
    return m && m->enabled();
}

void HoverCarDoor::refreshDoorAnimators() {
    if (GameObject* d = Drzwilewe.get()) otwieranieL = d->getComponent<Animator>();
    if (GameObject* d = Drzwiprawe.get()) otwieranieR = d->getComponent<Animator>();
}

void HoverCarDoor::getIn(const Ref<Animator>& door, const char* parameter) {
    cardoors::claimCar(scene(), *auto_, Dron, player, _CharacterMovement);
    door->SetBool(parameter, true);
}

void HoverCarDoor::startEntering() {
    const bool first = blokadakurutyny == 0;
    if (blokadakurutyny < INT_MAX) ++blokadakurutyny;  // presses past INT_MAX do not wrap it to 0
    if (first) startCoroutine(Wylącz());
}

Seq HoverCarDoor::Wylącz() {
    co_await WaitSeconds{1};
    if (AIBrain* brain = _AIBrain.get(); !wyrzucil && brain && brain->enabled()) {
        if (FeedbackPlayer* f = TakeoverFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
        wyrzucil = true;
    }
    _Character->PlayerID = "Player1";
    _Character->SetPlayerID("Player1");
    if (AIBrain* brain = _AIBrain.get()) brain->setEnabled(false);

    _DamageOnTouch->setEnabled(true);
    _characterController->setEnabled(true);
    _topDownController->setEnabled(true);
    _CharacterCarMovement->setEnabled(true);
    if (!_CharacterCarMovement->ModernHoover) _CharacterOrientation3DCar->setEnabled(true);
    if (CharacterOrientation3D* o = _CharacterOrientation3D.get()) o->setEnabled(false);
    if (_CharacterCarMovement->ModernHoover) _inputManager2->autokola = true;
    _TopDownController3DCar->setEnabled(true);
    _CharacterMovement->MovementForbidden = false;

    m_AudioSource->PlayOneShot(wsiadanie, 0.7f);
    m_AudioSource->Play();
    Fidback->setActive(true);
    player->setActive(false);
    blokadakurutyny = 0;
    m_carWalking->setEnabled(false);
    auto_->setLayer(10);
    _Character->CharacterType = CharacterTypes::Player;
    Autodziala = 1;
    if (HoverCarDoor* other = otherDoor()) other->Autodziala = 0;
}

}  // namespace miasto
