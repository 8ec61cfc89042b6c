// A loaded scene: its objects in scene order, its templates, the per-step lists of components,
// its timed sequences and systems. The engine drives it through the frame's phases.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MemoCast.h"
#include "platform/scene/MissingReference.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/SeqScheduler.h"
#include "platform/scene/Services.h"
#include "platform/scene/Time.h"
#include "platform/scene/TypeInfo.h"

namespace miasto {

struct ScenePhysicsSettings {
    float fixedDeltaTime = 0.02f;
    Vec3 gravity{0, -9.81f, 0};
    // Which layer pairs collide: bit j of row i. Every pair by default.
    uint32_t collisionMatrix[32];
    ScenePhysicsSettings() {
        for (uint32_t& row : collisionMatrix) row = 0xFFFFFFFFu;
    }
    bool layersCollide(int a, int b) const { return (collisionMatrix[a & 31] >> (b & 31)) & 1u; }
};

class Scene {
public:
    Scene(std::string name, Services services, Time* time);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::string& file() const { return m_file; }
    void setFile(std::string f) { m_file = std::move(f); }
    Services& services() { return m_services; }
    const Time& time() const { return *m_time; }
    Time& mutableTime() { return *m_time; }
    ScenePhysicsSettings& physics() { return m_physics; }
    bool running() const { return m_running; }

    // Layer names from the scene file, plus the numbered defaults.
    void setLayerName(const std::string& name, int layer) { m_layers[name] = layer; }
    int layerByName(const std::string& name) const;  // -1 when unknown
    std::string layerName(int layer) const;

    // A new active object at the end of the scene order; woken at once when the scene runs.
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // An object kept aside as a template: never woken, found or dumped; only copied.
    GameObject* createTemplate(const std::string& name, GameObject* parent = nullptr);
    // A deep copy of a template or live object with references into it remapped; the copy wakes
    // and enables inside this call when it is active, and starts before its first step.
    GameObject* instantiate(GameObject& original, GameObject* parent = nullptr);
    GameObject* instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

    // Reads as none at once; torn down at the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);

    // Active objects only; of several with the tag, the one most recently given it.
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    GameObject* find(const std::string& name) const;    // by name, active objects, scene order
    GameObject* findById(const std::string& id) const;  // live objects and templates
    template <class T> T* findObjectOfType() const;
    template <class T> std::vector<T*> findObjectsOfType() const;

    // Live objects in scene order, destroyed ones included until teardown.
    const std::vector<GameObject*>& objects() const { return m_order; }
    const std::vector<GameObject*>& templates() const { return m_templates; }
    // Goes up whenever an object or a component is added, an object renamed or moved to another
    // parent, or anything torn down: what was gathered from the scene while it stayed the same still holds, apart from
    // what is switched on or off, or marked destroyed, which readers check as they go.
    uint64_t structureVersion() const { return m_structureVersion; }

    // Lifecycle, in the frame's order.
    void begin();  // wake and enable every active object in scene order
    void runPendingStarts();
    void dispatchFixedUpdate();
    void dispatchUpdate();
    void dispatchLateUpdate();
    void dispatchOnGUI();
    void dispatchEndOfFrame();
    void flushDestroyed();
    SeqScheduler& sequences() { return m_sequences; }

    void addSystem(std::unique_ptr<SceneSystem> system);
    template <class T> T* system() const;
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return m_systems; }

    // Runs one callback of a component; a missing reference or any error is logged with the
    // component and the object, and the frame goes on.
    template <class F> void guarded(Component& c, const char* hook, F&& f);
    static void reportError(Component& c, const char* hook, const char* what);
    // A reference read as none: logged once per component, callback and field, with the field's
    // name when the component has just one reference of that kind that is none.
    void reportMissing(Component& c, const char* hook, const MissingReference& e);

private:
    friend class GameObject;
    friend class Component;
    GameObject* newObject(const std::string& name, GameObject* parent, bool isTemplate);
    void wake(GameObject& o);  // first activation: awake, then enable
    void componentLive(Component& c, bool live);
    void registerHooks(Component& c);
    void queueStart(Component& c);
    void destroyRecursive(GameObject& o);
    template <void (Component::*Hook)()> void dispatch(std::vector<Component*>& list, const char* name);

    std::string m_name, m_file;
    Services m_services;
    Time* m_time;
    ScenePhysicsSettings m_physics;
    bool m_running = false;
    std::map<std::string, int> m_layers;
    std::vector<std::unique_ptr<GameObject>> m_owned;
    std::vector<GameObject*> m_order;
    std::unordered_map<std::string, bool> m_missingReported;  // what reportMissing has said
    std::vector<GameObject*> m_templates;
    std::vector<Component*> m_fixedUpdate, m_update, m_lateUpdate, m_onGUI, m_endOfFrame;
    std::vector<::miasto::Handle> m_pendingStarts;
    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    bool m_listsDirty = false;
    uint64_t m_tagCounter = 0;
    // The scene's objects by tag, each list in the objects' order, so tag look-ups read only those.
    std::unordered_map<std::string, std::vector<GameObject*>> m_byTag;
    uint64_t m_orderCounter = 0;
    uint64_t m_structureVersion = 0;
    void indexTag(GameObject* o);
    void unindexTag(GameObject* o);
    SeqScheduler m_sequences;
    std::vector<std::unique_ptr<SceneSystem>> m_systems;
};

template <class T> T* Scene::findObjectOfType() const {
    for (GameObject* o : m_order)
        if (!o->isDestroyed() && o->activeInHierarchy())
            if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> Scene::findObjectsOfType() const {
    std::vector<T*> out;
    for (GameObject* o : m_order)
        if (!o->isDestroyed() && o->activeInHierarchy())
            for (T* t : o->getComponents<T>()) out.push_back(t);
    return out;
}

template <class T> T* Scene::system() const {
    for (const auto& s : m_systems)
        if (T* t = memoCast<T>(s.get())) return t;
    return nullptr;
}

template <class F> void Scene::guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const MissingReference& e) {
        reportMissing(c, hook, e);
    } catch (const std::exception& e) {
        reportError(c, hook, e.what());
    } catch (const FieldError& e) {
        reportError(c, hook, e.message.c_str());
    } catch (...) {
        reportError(c, hook, "unknown error");
    }
}

}  // namespace miasto
