/*
 * Each physics step adds a fraction of the remaining gap to a stored position and moves the object
 * there, optionally copying the followed object's rotation.
 */
#include "ai/AIFollowTarget.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AIFollowTarget::fixedUpdate() {
    if (!niegraczCzyliAi) player = scene().findWithTag("Player");
    GameObject* followed = player.get();
    leader = followed;
    if (!followed) {
        // Nothing to follow this step: stay put.
        if (!m_warned) logging::warning(describe() + ": nothing to follow; it stays where it is");
        m_warned = true;
        return;
    }
    const Transform& l = followed->transform();
    const Vec3 desired = l.position() + _followOffset;
    const Vec3 own = transform().position();
    // With sharpness 0.1, posx and own.x at 0 and desired.x at 10, the steps give 1, then 1.9:
    // ever smaller moves.
    posx += followSharpness * (desired.x - own.x);
    posy += followSharpness * (desired.y - own.y);
    posz += followSharpness * (desired.z - own.z);
    transform().setPosition({posx, posy, posz});
    if (ActivateRotationForActivator) transform().setRotation(l.rotation());
}

}  // namespace miasto
