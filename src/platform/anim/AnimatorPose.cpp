/*
 * Moves a weight between 0 and 1 from an animator parameter and blends the target's local pose by
 * it. start() fills in missing references and applies the initial weight; update() then poses only
 * while the weight is changing.
 */
#include "platform/anim/AnimatorPose.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace miasto {

void AnimatorPose::start() {
    if (!animator) animator = getComponent<Animator>();
    if (!target) target = &gameObject();
    pose();
}

void AnimatorPose::update() {
    const Animator* a = animator.get();
    const bool on = a && a->GetFloat(parameter) > 0.5f;
    const float dt = time().deltaTime;
    if (on && !_wasOn) _held = holdSeconds;
    _wasOn = on;
    // Tested before the countdown below, so the frame that uses up the hold still moves towards
    // on.
    const bool towardsOn = on || _held > 0;
    _held = std::max(0.0f, _held - dt);
    const float goal = towardsOn ? 1.0f : 0.0f;
    if (weight == goal) return;
    // With seconds 0.5 and a frame of 0.02 s the step is 0.04, or 25 frames for a full swing.
    const float step = seconds > 0 ? dt / seconds : 1.0f;
    weight = goal > weight ? std::min(goal, weight + step) : std::max(goal, weight - step);
    pose();
}

void AnimatorPose::pose() {
    GameObject* t = target.get();
    if (!t) return;
    weight = std::clamp(weight, 0.0f, 1.0f);
    t->transform().setLocalPosition(Vec3::lerp(offPosition, onPosition, weight));
    t->transform().setLocalRotation(Quat::slerp(Quat::euler(offRotation), Quat::euler(onRotation), weight));
}

}  // namespace miasto
