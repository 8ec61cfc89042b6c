// A per-scene subsystem that takes part in the frame: physics, the interface's pointer events.
// The frame loop calls systems in the order they were added.
#pragma once

namespace miasto {

class Scene;
class GameObject;
class Component;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the fixedUpdate callbacks: advance the world by h, deliver notifications.
    virtual void physicsStep(float /*h*/) {}
    // Between physics and the per-frame callbacks (pointer events).
    virtual void beforeUpdate() {}
    virtual void afterLateUpdate() {}
    // An object was destroyed or a component removed (before teardown at the end of the frame).
    virtual void onComponentRemoved(Component&) {}
};

}  // namespace miasto
