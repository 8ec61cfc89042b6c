// The base of every scene component. The scene calls the lifecycle hooks in the frame's order;
// a type that does not override a per-step hook is never put on that step's list.
#pragma once

#include <cstddef>
#include <string>

#include "platform/scene/Handle.h"
#include "platform/scene/Ref.h"

namespace miasto {

class GameObject;
class Transform;
class Scene;
class Seq;
struct TypeInfo;
struct Services;
struct Time;
class Collider;
struct Collision;
struct ControllerColliderHit;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    // Components come from pools by size, so those made one after another sit side by side in
    // memory and the per-frame loops over them stay in cache.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;
    Scene& scene() const;
    Services& services() const;
    const Time& time() const;
    const TypeInfo& typeInfo() const { return *m_type; }
    const std::string& typeName() const;
    Handle handle() const { return m_handle; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled, woken and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_live; }
    bool started() const { return m_started; }
    bool destroyed() const { return m_destroyed; }

    // A sequence's first step has already run when it is created; this hands it to the scene, which
    // resumes it until it ends or this component is destroyed.
    void startCoroutine(Seq&& seq);

    template <class T> T* getComponent() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void endOfFrame() {}
    virtual void onDestroy() {}

    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onControllerColliderHit(const ControllerColliderHit&) {}

    // "Type on ObjectPath", for log lines about this component.
    std::string describe() const;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
    Handle m_handle;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;
    bool m_started = false;
    bool m_runs = false;  // live and started: what the per-step loops test, in one load
    bool m_startQueued = false;
    bool m_destroyed = false;
};

}  // namespace miasto

#include "platform/scene/GameObject.h"

namespace miasto {
template <class T> T* Component::getComponent() const { return m_object->getComponent<T>(); }
}  // namespace miasto
