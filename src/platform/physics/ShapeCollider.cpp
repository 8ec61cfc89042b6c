/*
 * Ties a shape component to the physics world: awake hands it to the scene's physics system, and
 * switching it on or off syncs it at once.
 */
#include "platform/physics/ShapeCollider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace miasto {

void ShapeCollider::awake() {
    if (PhysicsSystem* s = PhysicsSystem::of(scene())) s->add(*this);
}

void ShapeCollider::onEnable() {
    if (m_system) m_system->sync(*this);
}

void ShapeCollider::onDisable() {
    if (m_system) m_system->sync(*this);
}

Rigidbody* ShapeCollider::attachedRigidbody() const {
    // The nearest body wins, starting with the object itself.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

Bounds ShapeCollider::bounds() const {
    if (!m_system || !isActiveAndEnabled()) return {};
    // Syncs first, so that fields changed since the last step count.
    m_system->sync(const_cast<ShapeCollider&>(*this));
    return m_system->world().colliderBounds(m_collider);
}

}  // namespace miasto
