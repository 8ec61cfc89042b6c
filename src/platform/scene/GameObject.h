// A scene object: name, tag, layer, active flag, transform, children and components.
// The scene owns every object; parents and children point at each other.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace miasto {

class Component;
class Scene;
struct TypeInfo;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Handle handle() const { return m_handle; }
    Scene& scene() const { return *m_scene; }

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& tag() const { return m_tag; }
    void setTag(const std::string& tag);
    bool compareTag(const std::string& tag) const { return m_tag == tag; }
    uint64_t tagStamp() const { return m_tagStamp; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    // The id the scene file gave this object; empty for run-time copies.
    const std::string& id() const { return m_id; }
    void setId(std::string id) { m_id = std::move(id); }
    // Slash-separated names from the root, e.g. "Cars/HoverCar/DoorL".
    std::string path() const;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);
    bool isTemplate() const { return m_template; }
    bool isDestroyed() const { return m_destroyed; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    GameObject* parent() const { return m_parent; }
    const std::vector<GameObject*>& children() const { return m_children; }
    GameObject* child(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    GameObject* findChild(const std::string& name) const;  // direct children, then a slash path
    void setParent(GameObject* parent, bool worldPositionStays = true);
    bool isChildOf(const GameObject* ancestor) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    Component* addComponent(const TypeInfo& type);
    template <class T> T* addComponent();
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    // Self first, then children depth-first; inactive descendants are skipped unless asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    Component* getComponentByTypeName(const std::string& typeName) const;

private:
    friend class Scene;
    void refreshActiveInHierarchy(bool parentActive);
    Component* adoptComponent(std::unique_ptr<Component> c, const TypeInfo& type);

    Scene* m_scene;
    Handle m_handle;
    std::string m_name;
    std::string m_tag = "Untagged";
    std::string m_id;
    uint64_t m_tagStamp = 0;
    uint64_t m_orderSerial = 0;  // place among the scene's objects; 0 for templates
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_template = false;
    bool m_destroyed = false;
    Transform m_transform;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace miasto

#include "platform/scene/GameObjectImpl.h"
