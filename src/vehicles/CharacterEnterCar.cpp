#include "vehicles/CharacterEnterCar.h"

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
#include "vehicles/CharacterOrientation3DCar.h"
#include "vehicles/Prawedrzwiskrypt.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto {

void CharacterEnterCar::start() {
    // No ability processing of its own: the character's phases have nothing to set up here.
    _initialized = true;
    wyrzucil = false;
    if (FeedbackPlayer* f = TakeoverFeedbacks.get()) f->Initialization(&gameObject());
    kamera = scene().findWithTag("UiCamera");
    _inputManager2 = kamera ? kamera->getComponent<InputManager>() : nullptr;
    Fidback->setActive(false);
    m_AudioSource = getComponent<AudioSource>();
    m_AudioSource->Stop();
    carEnterLock = false;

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
    _Prawedrzwiskrypt = WyjsciePrawe->getComponent<Prawedrzwiskrypt>();

    _DamageOnTouch->setEnabled(false);
    _CharacterCarMovement->setEnabled(false);
    _Character->PlayerID = "auto";
    // An AI-driven car shows its driving effects.
    if (AIBrain* brain = _AIBrain.get(); brain && brain->enabled()) Fidback->setActive(true);
}

bool CharacterEnterCar::enterRequested() const { return _inputManager2->InteractRequested(); }

void CharacterEnterCar::onTriggerStay(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag("DialogNPC")) blokadawsiadania = true;
    if (_CharacterCarMovement->enabled()) BlockedDoorsLeft = true;
    if (GameObject* d = Drzwilewe.get()) otwieranieL = d->getComponent<Animator>();
    if (GameObject* d = Drzwiprawe.get()) otwieranieR = d->getComponent<Animator>();
    if (o.name() != "PlayerA" || blokadawsiadania || !enterRequested()) return;

    wchodziL = true;
    Dron = scene().findWithTag("Drone");
    if (GameObject* drone = Dron.get(); drone && drone->activeSelf()) scene().destroy(drone);
    auto_->setTag("Player");
    player = scene().find("PlayerA");
    _CharacterMovement = player->getComponent<CharacterMovement>();
    _CharacterMovement->MovementForbidden = true;
    otwieranieL->SetBool("StartAnimatingL", true);
    if (blokadakurutyny++ == 0) startCoroutine(Wylącz());
}

void CharacterEnterCar::onTriggerExit(Collider& other) {
    BlockedDoorsLeft = false;
    if (other.gameObject().compareTag("DialogNPC")) blokadawsiadania = false;
}

Seq CharacterEnterCar::Wylącz() {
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
    _Prawedrzwiskrypt->Autodziala = 0;
}

void CharacterEnterCar::update() {
    BlockedDoorsRighta = _Prawedrzwiskrypt->BlockedDoorsRight;
    if (!enterRequested()) {
        if (Animator* a = otwieranieL.get()) a->SetBool("StartAnimatingL", false);
        if (Animator* a = otwieranieR.get()) a->SetBool("StartAnimatingR", false);
        return;
    }
    const CharacterCarMovement& driving = *_CharacterCarMovement;
    if (driving._horizontalMovemento != 0 || driving._verticalMovemento != 0) return;
    if (BlockedDoorsLeft && BlockedDoorsRighta) return;
    if (!driving.enabled()) return;

    // The request has to be seen on two such frames before the first leave.
    if (!carEnterLock) {
        if (++enterlockcount <= 1) return;
        carEnterLock = true;
        enterlockcount = 0;
    }

    Prawedrzwiskrypt& right = *_Prawedrzwiskrypt;
    GameObject& figure = player ? *player : *right.player;
    if (!BlockedDoorsLeft) {
        figure.transform().setPosition(WyjscieLewe->transform().position());
        Animator& door = otwieranieL ? *otwieranieL : *right.otwieranieL;
        door.SetBool("StartAnimatingL", true);
    } else {
        figure.transform().setPosition(WyjsciePrawe->transform().position());
        Animator& door = otwieranieR ? *otwieranieR : *right.otwieranieR;
        door.SetBool("StartAnimatingR", true);
    }
    startCoroutine(Wlącz());
}

Seq CharacterEnterCar::Wlącz() {
    Autodziala = 2;
    _Prawedrzwiskrypt->Autodziala = 2;
    if (CharacterOrientation3D* o = _CharacterOrientation3D.get()) o->setEnabled(false);
    _inputManager2->autokola = false;
    co_await WaitSeconds{1};

    m_carWalking->setEnabled(false);
    _DamageOnTouch->setEnabled(false);
    _characterController->setEnabled(false);
    _topDownController->setEnabled(false);
    _CharacterCarMovement->setEnabled(false);
    _CharacterOrientation3DCar->setEnabled(false);
    _TopDownController3DCar->setEnabled(false);
    _Character->PlayerID = "auto";
    auto_->setTag("PlayerCar");
    m_AudioSource->Stop();
    Fidback->setActive(false);
    GameObject& figure = player ? *player : *_Prawedrzwiskrypt->player;
    figure.setActive(true);
    carEnterLock = false;
    _Character->CharacterType = CharacterTypes::AI;
}

}  // namespace miasto
