/*
 * Keeps an object's tree links, cached active state and component list in step with its scene.
 * Changes to the name, parent or components raise the scene's structure version, while tag changes
 * go through its tag index. setActive and setParent both end in refreshActiveInHierarchy, which
 * carries the new state down the subtree and, in a running scene, wakes objects or takes their
 * components out of play. Components enter through adoptComponent, which sets their back pointers
 * before a hook can use them.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <vector>

#include "platform/scene/Scene.h"

namespace miasto {

GameObject::GameObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {
    m_handle = HandleTable::instance().add(this);
}

GameObject::~GameObject() {
    // This body runs before m_components is destroyed, so the handles are still readable and
    // already stale when the component destructors run.
    for (auto& c : m_components) HandleTable::instance().release(c->m_handle);
    HandleTable::instance().release(m_handle);
}

void GameObject::setName(std::string name) {
    m_name = std::move(name);
    ++m_scene->m_structureVersion;
}

void GameObject::setTag(const std::string& tag) {
    // The object must leave the index while m_tag still holds the old tag. Templates have serial 0
    // and skip the index, but still get a fresh stamp.
    if (m_orderSerial) m_scene->unindexTag(this);
    m_tag = tag;
    m_tagStamp = ++m_scene->m_tagCounter;
    if (m_orderSerial) m_scene->indexTag(this);
}

std::string GameObject::path() const {
    // Walked up without recursion and joined once, in time linear in the path's length.
    std::vector<const std::string*> names;
    size_t length = 0;
    for (const GameObject* o = this; o; o = o->m_parent) {
        names.push_back(&o->m_name);
        // The extra 1 is for a slash: "Cars/HoverCar/DoorL" reserves 5 + 9 + 6 = 20, one more than
        // its 19 characters.
        length += o->m_name.size() + 1;
    }
    std::string out;
    out.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) out += '/';
        out += **it;
    }
    return out;
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    refreshActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_activeSelf && !m_template && !m_destroyed;
    // Descendants depend on this object only through this flag, so when it is unchanged the whole
    // subtree can be skipped.
    if (now == m_activeInHierarchy) return;
    // Stored before waking, so that code run by wake already sees the new state.
    m_activeInHierarchy = now;
    if (m_scene->running()) {
        if (now) {
            m_scene->wake(*this);
        } else {
            for (auto& c : m_components) m_scene->componentLive(*c, false);
        }
    }
    for (GameObject* ch : m_children) ch->refreshActiveInHierarchy(now);
}

GameObject* GameObject::findChild(const std::string& name) const {
    auto slash = name.find('/');
    std::string head = name.substr(0, slash);
    for (GameObject* ch : m_children) {
        if (ch->m_name != head || ch->m_destroyed) continue;
        if (slash == std::string::npos) return ch;
        // Siblings may share a name, so a failed search below one match moves on to the next
        // instead of giving up.
        if (GameObject* deeper = ch->findChild(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = m_parent; p; p = p->m_parent)
        if (p == ancestor) return true;
    return false;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    // Parenting an object to itself or to a descendant would close a loop, and the upward walks in
    // path() and isChildOf() would never end.
    if (parent == m_parent || parent == this || (parent && parent->isChildOf(this))) return;
    // The world pose has to be read under the old parent; it is written back once the new one is
    // linked.
    Vec3 pos = m_transform.position();
    Quat rot = m_transform.rotation();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    ++m_scene->m_structureVersion;
    if (worldPositionStays) m_transform.setPositionAndRotation(pos, rot);
    // A root object counts as having an active parent, so only its own flags decide.
    refreshActiveInHierarchy(parent ? parent->m_activeInHierarchy : true);
}

Component* GameObject::adoptComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->m_object = this;
    c->m_type = &type;
    c->m_handle = HandleTable::instance().add(c.get());
    m_components.push_back(std::move(c));
    ++m_scene->m_structureVersion;
    return m_components.back().get();
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    Component* c = adoptComponent(type.create(), type);
    if (m_scene->running() && m_activeInHierarchy) {
        // Set before awake() so that a setEnabled() call made inside it is passed on to the scene.
        c->m_awoken = true;
        m_scene->registerHooks(*c);
        m_scene->guarded(*c, "awake", [&] { c->awake(); });
        // awake() may have disabled or destroyed the component, so both flags are read again here.
        if (c->m_enabled && !c->m_destroyed) m_scene->componentLive(*c, true);
    }
    return c;
}

Component* GameObject::getComponentByTypeName(const std::string& typeName) const {
    const TypeInfo* wanted = TypeRegistry::instance().find(typeName);
    if (!wanted) return nullptr;
    for (const auto& c : m_components)
        if (!c->destroyed() && c->typeInfo().isA(*wanted)) return c.get();
    return nullptr;
}

}  // namespace miasto
