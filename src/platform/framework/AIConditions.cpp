/*
 * Answers yes-or-no questions about an AI brain's situation, each worked out afresh when Check()
 * is called. The detection condition is the one that writes: it stores what it finds as the
 * brain's target, which the distance and alive conditions then read. The timed condition instead
 * compares the brain's time in its state with a threshold that stays fixed between draws.
 */
#include "platform/framework/AIConditions.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/Health.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace miasto {

// Draws here too, so Check() has a threshold within the bounds even before the first state entry.
void AIConditionTimeInState::Initialization() { draw(); }

void AIConditionTimeInState::OnEnterState() {
    AICondition::OnEnterState();
    draw();
}

// The bounds may come in either order: 5 and 2 give a draw between 2 and 5. Equal bounds, or no
// random service, give the lower one.
void AIConditionTimeInState::draw() {
    const float lo = std::min(AfterTimeMin, AfterTimeMax), hi = std::max(AfterTimeMin, AfterTimeMax);
    _randomTime = lo < hi && services().random ? services().random->range(lo, hi) : lo;
}

bool AIConditionTimeInState::Check() {
    AIBrain* b = brain();
    return b && b->TimeInThisState >= _randomTime;
}

bool AIConditionDistanceToTarget::Check() {
    GameObject* t = target();
    if (!t) return false;
    // Height counts: a target 3 across and 4 up is at 5, so with Distance 5 LowerThan holds and
    // StrictlyLowerThan does not.
    const float d = Vec3::distance(transform().position(), t->transform().position());
    switch (ComparisonMode) {
        case ComparisonModes::StrictlyLowerThan: return d < Distance;
        case ComparisonModes::LowerThan: return d <= Distance;
        case ComparisonModes::Equals: return d == Distance;
        case ComparisonModes::GreaterThan: return d >= Distance;
        case ComparisonModes::StrictlyGreaterThan: return d > Distance;
    }
    return false;
}

bool AIConditionTargetIsAlive::Check() {
    GameObject* t = target();
    if (!t || !t->activeInHierarchy()) return false;
    Health* h = t->getComponent<Health>();
    // A target without a Health, such as a prop, counts as alive.
    return !h || h->CurrentHealth > 0;
}

bool AIConditionDetectTargetRadius3D::Check() {
    PhysicsSystem* ps = PhysicsSystem::of(scene());
    if (!ps) return false;
    // The offset is added along world axes and does not turn with the character.
    const Vec3 origin = transform().position() + DetectionOriginOffset;
    GameObject* best = nullptr;
    float bestDistance = 0;
    // With a tag only the colliders of tagged things (and their parts) can count: test just those
    // rather than everything a wide detection sphere reaches.
    const std::vector<Collider*> found = TargetTag.empty()
        ? ps->overlapSphere(origin, Radius, TargetLayerMask)
        : ps->overlapSphereAmongTagged(origin, Radius, TargetTag, TargetLayerMask);
    for (Collider* c : found) {
        GameObject* o = &c->gameObject();
        if (!CanTargetSelf && (o == &gameObject() || o->isChildOf(&gameObject()))) continue;
        // A tagged thing is found by any of its colliders, the body's parts included.
        if (!TargetTag.empty()) {
            while (o && !o->compareTag(TargetTag)) o = o->parent();
            if (!o) continue;
        }
        // From here o may be a tagged parent, so distance and sight go to its position, not to the
        // collider that was found.
        const Vec3 to = o->transform().position() - origin;
        const float d = to.length();
        // At distance zero there is no direction to divide out, so the thing counts as seen.
        if (ObstacleDetection && d > 0) {
            auto hit = ps->raycast(origin, to / d, d, ObstacleMask, false, &gameObject());
            GameObject* blocker = hit ? hit->gameObject() : nullptr;
            // A hit on the candidate itself or on one of its parts does not block the view.
            if (blocker && blocker != o && !blocker->isChildOf(o)) continue;
        }
        // The strict comparison keeps the first found of two equally near things.
        if (!best || d < bestDistance) best = o, bestDistance = d;
    }
    if (!best) return false;
    if (AIBrain* b = brain()) b->Target = best;
    return true;
}

}  // namespace miasto
