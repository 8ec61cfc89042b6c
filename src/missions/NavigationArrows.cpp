#include "missions/NavigationArrows.h"

#include "platform/scene/Scene.h"

namespace miasto {

void NavigationArrows::update() {
    GameObject* t = target.get();
    wlaczone = t != nullptr;
    Strzalka1->setActive(wlaczone);
    player = scene().findWithTag("Player");
    if (GameObject* p = player.get()) transform().setPosition(p->transform().position());
    if (!t) return;
    const Vec3 own = transform().position();
    const Vec3 tp = t->transform().position();
    targetPoint = Vec3{tp.x, own.y, tp.z} - own;
    // The model lies along the object's back, so the object's forward faces away from the target.
    // Straight above or below (no horizontal offset) keeps the last wanted turn.
    if (targetPoint.length() > 1e-5f) targetRotation = Quat::lookRotation(-targetPoint, Vec3::up());
    transform().setRotation(Quat::slerp(transform().rotation(), targetRotation, 2 * time().deltaTime));
}

}  // namespace miasto
