#include "vehicles/Prawedrzwiskrypt.h"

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
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/CharacterEnterCar.h"
#include "vehicles/CharacterOrientation3DCar.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto {

void Prawedrzwiskrypt::start() {
    _initialized = true;
    kamera = scene().findWithTag("UiCamera");
    _inputManager2 = kamera ? kamera->getComponent<InputManager>() : nullptr;
    if (FeedbackPlayer* f = TakeoverFeedbacks.get()) f->Initialization(&gameObject());

    GameObject& car = *auto_;
    _DamageOnTouch = autobody->getComponent<DamageOnTouch>();
    _Character = car.getComponent<Character>();
    _characterController = car.getComponent<CharacterController>();
    _topDownController = car.getComponent<TopDownController>();
    _TopDownController3DCar = car.getComponent<TopDownController3DCar>();
    _CharacterCarMovement = car.getComponent<CharacterCarMovement>();
    _CharacterOrientation3DCar = car.getComponent<CharacterOrientation3DCar>();
    _CharacterOrientation3D = car.getComponent<CharacterOrientation3D>();
    _AIBrain = car.getComponent<AIBrain>();
    m_carWalking = car.getComponent<CharacterMovement>();
    if (!_CharacterEnterCar)
        for (CharacterEnterCar* left : car.getComponentsInChildren<CharacterEnterCar>(true))
            if (left->WyjsciePrawe.get() == &gameObject()) _CharacterEnterCar = left;
}

void Prawedrzwiskrypt::onTriggerStay(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag("DialogNPC")) blokadawsiadaniap = true;
    if (CharacterCarMovement* m = _CharacterCarMovement.get(); m && m->enabled()) BlockedDoorsRight = true;
    if (o.name() != "PlayerA" || blokadawsiadaniap || !_inputManager2->InteractRequested()) return;

    if (GameObject* d = Drzwilewe.get()) otwieranieL = d->getComponent<Animator>();
    if (GameObject* d = Drzwiprawe.get()) otwieranieR = d->getComponent<Animator>();
    Dron = scene().findWithTag("Drone");
    if (GameObject* drone = Dron.get(); drone && drone->activeSelf()) scene().destroy(drone);
    auto_->setTag("Player");
    player = scene().find("PlayerA");
    _CharacterMovement = player->getComponent<CharacterMovement>();
    _CharacterMovement->MovementForbidden = true;
    otwieranieR->SetBool("StartAnimatingR", true);
    // Taking over an AI-driven car opens both doors.
    if (AIBrain* brain = _AIBrain.get(); brain && brain->enabled()) otwieranieL->SetBool("StartAnimatingL", true);
    if (blokadakurutyny++ == 0) startCoroutine(Wylącz());
}

void Prawedrzwiskrypt::onTriggerExit(Collider& other) {
    BlockedDoorsRight = false;
    if (other.gameObject().compareTag("DialogNPC")) blokadawsiadaniap = false;
}

Seq Prawedrzwiskrypt::Wylącz() {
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
    _Character->PlayerID = "Player1";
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
    if (CharacterEnterCar* left = _CharacterEnterCar.get()) left->Autodziala = 0;
}

}  // namespace miasto
