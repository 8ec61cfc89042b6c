/*
 * Ties the controller to its scene's physics system: awake registers it, and the other calls go
 * through m_system, doing nothing while it is null.
 */
#include "platform/physics/CharacterController.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterController::awake() {
    if (PhysicsSystem* s = PhysicsSystem::of(scene())) s->add(*this);
}

void CharacterController::onEnable() {
    if (m_system) m_system->sync(*this);
}

void CharacterController::onDisable() {
    if (m_system) m_system->sync(*this);
}

uint32_t CharacterController::move(Vec3 motion) { return m_system ? m_system->move(*this, motion) : CollidedNone; }

Bounds CharacterController::bounds() const {
    if (!m_system || !isActiveAndEnabled()) return {};
    // Synced before the lookup, so the box follows changes made since the last step.
    m_system->sync(const_cast<CharacterController&>(*this));
    CharacterMover* m = m_system->world().mover(m_mover);
    return m ? m->bounds() : Bounds{};
}

}  // namespace miasto
