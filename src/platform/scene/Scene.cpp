/*
 * Carries objects and their components from creation through waking, starting and the frame hooks
 * to destruction. m_owned holds the memory, while m_order, m_templates, the tag index and the hook
 * lists hold plain pointers that must be cleared before an object is freed. begin() wakes what is
 * active, waking queues start(), and the dispatch functions call a component's hooks only after
 * runPendingStarts() has started it. Destroying marks the target and kills its handles at once,
 * but callbacks and freeing wait for flushDestroyed(), which must therefore not run from inside a
 * hook.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Handle.h"
#include "platform/scene/TypeRegistry.h"

namespace miasto {

Scene::Scene(std::string name, Services services, Time* time)
    : m_name(std::move(name)),
      m_services(services),
      m_time(time) {
    // A name's position is its layer number, so Water is 4 and UI is 5. Reordering the list would
    // renumber the layers.
    static const char* builtins[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    for (int i = 0; i < 6; ++i)
        if (*builtins[i]) m_layers[builtins[i]] = i;
}

// Callbacks run first, while the objects and systems still exist, so onDisable and onDestroy can
// reach them. Systems are then told of the components, templates' included, before any memory
// goes, and are themselves released last.
Scene::~Scene() {
    m_sequences.clear();
    for (GameObject* o : m_order) {
        if (o->m_destroyed) continue;
        for (auto& c : o->m_components) {
            if (c->m_destroyed) continue;
            // onDisable pairs with an earlier onEnable and onDestroy with an earlier wake-up, so a
            // component that was never active receives neither.
            if (c->m_live) guarded(*c, "onDisable", [&] { c->onDisable(); });
            c->m_live = c->m_runs = false;
            if (c->m_awoken) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        }
    }
    for (auto& o : m_owned)
        for (auto& c : o->m_components)
            for (auto& s : m_systems) s->onComponentRemoved(*c);
    m_owned.clear();
    m_systems.clear();
}

// Returns -1 for an unknown name, which callers must test before using the result as a bit
// position.
int Scene::layerByName(const std::string& name) const {
    auto it = m_layers.find(name);
    return it == m_layers.end() ? -1 : it->second;
}

std::string Scene::layerName(int layer) const {
    for (const auto& [n, l] : m_layers)
        if (l == layer) return n;
    return std::to_string(layer);
}

// Shared by objects and templates. A child of a template is a template too, whatever the caller
// asked for. Templates are kept out of m_order and the tag index and are never active, so the tag
// and name searches and begin() do not see them.
GameObject* Scene::newObject(const std::string& name, GameObject* parent, bool isTemplate) {
    m_owned.push_back(std::make_unique<GameObject>(*this, name));
    GameObject* o = m_owned.back().get();
    ++m_structureVersion;
    o->m_template = isTemplate || (parent && parent->m_template);
    if (o->m_template) {
        m_templates.push_back(o);
    } else {
        m_order.push_back(o);
        // Must be set before indexTag(), which sorts by it. flushDestroyed() also reads a non-zero
        // serial as the sign that the object is in the tag index.
        o->m_orderSerial = ++m_orderCounter;
        indexTag(o);
    }
    if (parent) {
        o->m_parent = parent;
        parent->m_children.push_back(o);
    }
    o->m_activeInHierarchy = !o->m_template && o->m_activeSelf && (!parent || parent->m_activeInHierarchy);
    return o;
}

GameObject* Scene::createObject(const std::string& name, GameObject* parent) {
    GameObject* o = newObject(name, parent, false);
    if (m_running && o->m_activeInHierarchy) wake(*o);
    return o;
}

GameObject* Scene::createTemplate(const std::string& name, GameObject* parent) { return newObject(name, parent, true); }

namespace {
// Maps handles of originals to handles of their copies, and returns any other handle unchanged.
struct CopyRemap : RefRemap {
    std::unordered_map<uint32_t, Handle> objects, components;
    Handle object(Handle h) const override {
        auto it = objects.find(h.index);
        // The map is keyed by slot index alone, and a slot can be reused. Checking that the handle
        // still resolves keeps a stale one from being redirected to the copy of whatever occupies
        // its slot now.
        return it != objects.end() && HandleTable::instance().get(h) ? it->second : h;
    }
    Handle component(Handle h) const override {
        auto it = components.find(h.index);
        return it != components.end() && HandleTable::instance().get(h) ? it->second : h;
    }
};
}  // namespace

// Works in passes: build the tree, copy the fields, attach and settle activity, then wake. Fields
// have to wait for the whole tree because a reference may point to an object or component further
// down, whose copy must already be in the remap. Copies of a template are ordinary objects.
GameObject* Scene::instantiate(GameObject& original, GameObject* parent) {
    CopyRemap remap;
    std::vector<std::pair<GameObject*, GameObject*>> pairs;  // original, copy; pre-order
    // Build the hierarchy inactive-free first; wake-ups happen once every field is in place.
    std::function<GameObject*(GameObject&, GameObject*)> build = [&](GameObject& src, GameObject* dstParent) {
        m_owned.push_back(std::make_unique<GameObject>(*this, src.m_name));
        GameObject* o = m_owned.back().get();
        ++m_structureVersion;
        m_order.push_back(o);
        o->m_parent = dstParent;
        if (dstParent) dstParent->m_children.push_back(o);
        o->m_tag = src.m_tag;
        // A fresh stamp rather than the original's, so findWithTag() treats the copy as the most
        // recently tagged.
        o->m_tagStamp = ++m_tagCounter;
        o->m_orderSerial = ++m_orderCounter;
        indexTag(o);
        o->m_layer = src.m_layer;
        o->m_activeSelf = src.m_activeSelf;
        o->m_transform.setLocalPosition(src.m_transform.localPosition());
        o->m_transform.setLocalRotation(src.m_transform.localRotation());
        o->m_transform.setLocalScale(src.m_transform.localScale());
        remap.objects[src.m_handle.index] = o->m_handle;
        pairs.push_back({&src, o});
        for (auto& c : src.m_components) {
            if (c->m_destroyed || !c->m_type->create) continue;
            Component* copy = o->adoptComponent(c->m_type->create(), *c->m_type);
            copy->m_enabled = c->m_enabled;
            remap.components[c->m_handle.index] = copy->m_handle;
        }
        for (GameObject* ch : src.m_children)
            if (!ch->m_destroyed) build(*ch, o);
        return o;
    };
    GameObject* root = build(original, nullptr);
    for (auto& [src, dst] : pairs) {
        size_t j = 0;
        for (auto& c : src->m_components) {
            // Must skip exactly what build skipped, because j counts only the copies made. For
            // components A, a destroyed B, and C, the copies are at 0 and 1, and C has to meet 1.
            if (c->m_destroyed || !c->m_type->create) continue;
            Component& copy = *dst->m_components[j++];
            for (const FieldInfo* f : c->m_type->fields()) f->copy(copy, *c, remap);
        }
    }
    // Attached only now. If parent lies inside the original, attaching earlier would put the copy
    // among the children still being walked, and it would be copied into itself.
    if (parent) {
        root->m_parent = parent;
        parent->m_children.push_back(root);
    }
    // Goes from the top down, since each child needs its parent's result: one inactive object
    // makes everything below it inactive.
    std::function<void(GameObject&, bool)> settle = [&](GameObject& o, bool parentActive) {
        o.m_activeInHierarchy = parentActive && o.m_activeSelf;
        for (GameObject* ch : o.m_children) settle(*ch, o.m_activeInHierarchy);
    };
    settle(*root, parent ? parent->m_activeInHierarchy : true);
    if (m_running)
        for (auto& [src, dst] : pairs)
            if (dst->m_activeInHierarchy) wake(*dst);
    return root;
}

GameObject* Scene::instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    // Place before waking, so wake-up code sees the copy where it belongs.
    bool wasRunning = m_running;
    // Makes the inner call skip its wake-ups, which are done here once the position is set.
    m_running = false;
    GameObject* o = instantiate(original, parent);
    o->m_transform.setPositionAndRotation(position, rotation);
    m_running = wasRunning;
    if (m_running) {
        std::function<void(GameObject&)> wakeAll = [&](GameObject& g) {
            if (g.m_activeInHierarchy) wake(g);
            for (GameObject* ch : g.m_children) wakeAll(*ch);
        };
        wakeAll(*o);
    }
    return o;
}

// Wakes the components in two rounds, so each new one has had its turn at awake() before the first
// onEnable() runs. m_awoken is set before any callback, so a nested wake() neither repeats awake()
// nor enters a component in the hook lists twice.
void Scene::wake(GameObject& o) {
    std::vector<Component*> fresh;
    for (auto& c : o.m_components) {
        if (c->m_destroyed || c->m_awoken) continue;
        c->m_awoken = true;
        registerHooks(*c);
        fresh.push_back(c.get());
    }
    for (Component* c : fresh)
        if (!c->m_destroyed && o.m_activeInHierarchy) guarded(*c, "awake", [&] { c->awake(); });
    // Indexed, with the size read again each time, because onEnable() may add components and move
    // the vector's storage.
    for (size_t i = 0; i < o.m_components.size(); ++i) {
        Component& c = *o.m_components[i];
        if (!o.m_activeInHierarchy) break;
        if (c.m_enabled && c.m_awoken && !c.m_destroyed) componentLive(c, true);
    }
}

// The flags change before the callback, so a callback that switches the component again sees the
// new state. On first enabling, m_runs stays false until start(); when enabled again later,
// m_started is true and hooks resume at once.
void Scene::componentLive(Component& c, bool live) {
    if (c.m_live == live) return;
    c.m_live = live;
    c.m_runs = live && c.m_started;
    if (live) {
        guarded(c, "onEnable", [&] { c.onEnable(); });
        if (!c.m_started) queueStart(c);
    } else {
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

// Entered once per component and left in place while it is disabled, since dispatch() filters on
// m_runs. flushDestroyed() takes the entries out.
void Scene::registerHooks(Component& c) {
    uint32_t h = c.m_type->hooks;
    if (h & kHookFixedUpdate) m_fixedUpdate.push_back(&c);
    if (h & kHookUpdate) m_update.push_back(&c);
    if (h & kHookLateUpdate) m_lateUpdate.push_back(&c);
    if (h & kHookOnGUI) m_onGUI.push_back(&c);
    if (h & kHookEndOfFrame) m_endOfFrame.push_back(&c);
}

void Scene::queueStart(Component& c) {
    if (c.m_startQueued) return;
    c.m_startQueued = true;
    // Queues the handle instead of the pointer, so a component destroyed before its turn resolves
    // to null and is skipped.
    m_pendingStarts.push_back(c.m_handle);
}

void Scene::begin() {
    if (m_running) return;
    // Set before waking, so that createObject() and instantiate() called from a wake-up wake their
    // own objects.
    m_running = true;
    // Snapshot: objects created by wake-ups are woken by their own creation.
    std::vector<GameObject*> snapshot = m_order;
    for (GameObject* o : snapshot) {
        if (o->m_destroyed || !o->m_activeInHierarchy) continue;
        wake(*o);
    }
}

void Scene::runPendingStarts() {
    // The size is read on each turn, so components enabled by a start() are started in this same
    // call.
    for (size_t i = 0; i < m_pendingStarts.size(); ++i) {
        auto* c = static_cast<Component*>(HandleTable::instance().get(m_pendingStarts[i]));
        if (!c) continue;
        // Cleared before the test, so a component that is disabled right now can be queued again
        // when it is next enabled.
        c->m_startQueued = false;
        if (!c->m_live || c->m_started) continue;
        c->m_started = true;
        // Set before start() runs. If start() disables its own component, componentLive() clears
        // this flag, and setting it afterwards would undo that.
        c->m_runs = true;
        guarded(*c, "start", [&] { c->start(); });
    }
    m_pendingStarts.clear();
}

template <void (Component::*Hook)()> void Scene::dispatch(std::vector<Component*>& list, const char* name) {
    // The count is fixed first, so components registered by a hook wait for the next dispatch.
    // Elements are still fetched by index, because such a registration can move the list's
    // storage.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c->m_runs) [[unlikely]]
            continue;
        // Caught per component, so one failing hook does not keep the rest of the list from
        // running.
        try {
            (c->*Hook)();
        } catch (const MissingReference& e) {
            reportMissing(*c, name, e);
        } catch (const std::exception& e) {
            reportError(*c, name, e.what());
        } catch (const FieldError& e) {
            reportError(*c, name, e.message.c_str());
        } catch (...) {
            reportError(*c, name, "unknown error");
        }
    }
}

void Scene::dispatchFixedUpdate() { dispatch<&Component::fixedUpdate>(m_fixedUpdate, "fixedUpdate"); }
void Scene::dispatchUpdate() { dispatch<&Component::update>(m_update, "update"); }
void Scene::dispatchLateUpdate() { dispatch<&Component::lateUpdate>(m_lateUpdate, "lateUpdate"); }
void Scene::dispatchOnGUI() { dispatch<&Component::onGUI>(m_onGUI, "onGUI"); }
void Scene::dispatchEndOfFrame() { dispatch<&Component::endOfFrame>(m_endOfFrame, "endOfFrame"); }

void Scene::reportError(Component& c, const char* hook, const char* what) {
    logging::error(c.describe() + " (" + hook + "): " + what);
}

namespace {
// Tells a live reference from a none one, for finding the field that read as none.
class LiveOrNone : public RefNamer {
public:
    nlohmann::json name(Handle h) const override {
        return HandleTable::instance().get(h) ? nlohmann::json(true) : nlohmann::json(nullptr);
    }
};
}  // namespace

// The exception tells only whether an object or a component was missing, so this looks for
// reference fields of that kind that currently read as none. A single match is named as the
// culprit; with several, such as target and door, they are listed as candidates. Fields inside
// lists are not examined.
void Scene::reportMissing(Component& c, const char* hook, const MissingReference& e) {
    const std::string what = e.what();
    const bool object = what.find("(object)") != std::string::npos;
    std::vector<std::string> none;
    const LiveOrNone namer;
    for (const FieldInfo* f : c.typeInfo().fields()) {
        if (f->typeName.rfind("Ref<", 0) != 0 || (f->typeName == "Ref<GameObject>") != object) continue;
        nlohmann::json v;
        f->dump(c, v, namer);
        if (v.is_null()) none.push_back(f->name);
    }
    std::string field = none.size() == 1 ? none.front() : std::string();
    const std::string key = c.describe() + "/" + hook + "/" + field;
    // Reported once per component, hook and field, since a hook running each frame would otherwise
    // fill the log. With no match or several, the field part of the key is empty and those cases
    // share one report.
    if (m_missingReported[key]) return;
    m_missingReported[key] = true;
    std::string text = c.describe() + " (" + hook + "): ";
    if (!field.empty())
        text += "reference " + field + " is none (" + (object ? "object" : "component") + ")";
    else
        text += what + (none.empty() ? "" : " (one of the none references:");
    if (field.empty() && !none.empty()) {
        for (size_t i = 0; i < none.size(); ++i) text += (i ? ", " : " ") + none[i];
        text += ")";
    }
    logging::error(text + "; not repeated");
}

// Takes effect at once for the whole subtree: killed handles make references read as none, and
// cleared flags stop further hooks. The memory stays valid, so code still running inside one of
// these components can finish.
void Scene::destroyRecursive(GameObject& o) {
    if (o.m_destroyed) return;
    o.m_destroyed = true;
    for (auto& c : o.m_components) {
        if (c->m_destroyed) continue;
        c->m_destroyed = true;
        bool wasLive = c->m_live;
        c->m_live = c->m_runs = false;
        c->m_startQueued = wasLive;  // remembered for the onDisable at teardown
        HandleTable::instance().kill(c->m_handle);
        m_sequences.noteOwnerGone();
    }
    HandleTable::instance().kill(o.m_handle);
    for (GameObject* ch : o.m_children) destroyRecursive(*ch);
}

void Scene::destroy(GameObject* o) {
    if (!o || o->m_destroyed) return;
    destroyRecursive(*o);
    // Only the top object is queued, and flushDestroyed() collects the descendants from it.
    m_destroyQueue.push_back(o);
}

void Scene::destroy(Component* c) {
    if (!c || c->m_destroyed) return;
    c->m_destroyed = true;
    bool wasLive = c->m_live;
    c->m_live = c->m_runs = false;
    c->m_startQueued = wasLive;
    HandleTable::instance().kill(c->m_handle);
    m_sequences.noteOwnerGone();
    m_componentDestroyQueue.push_back(c);
}

void Scene::indexTag(GameObject* o) {
    std::vector<GameObject*>& list = m_byTag[o->m_tag];
    // Keeps each list in creation order even when an object gets its tag late: with serials 2 and
    // 9 present, 5 goes between them. findAllWithTag() returns its results in this order.
    auto at = std::lower_bound(list.begin(), list.end(), o, [](const GameObject* a, const GameObject* b) {
        return a->m_orderSerial < b->m_orderSerial;
    });
    list.insert(at, o);
}

// Looks up the list by the current tag, so it has to be called before the tag is changed.
void Scene::unindexTag(GameObject* o) {
    auto it = m_byTag.find(o->m_tag);
    if (it == m_byTag.end()) return;
    std::erase(it->second, o);
    if (it->second.empty()) m_byTag.erase(it);
}

// Among active objects the one tagged last wins, not the one created last, which is why the whole
// list is compared by stamp.
GameObject* Scene::findWithTag(const std::string& tag) const {
    auto it = m_byTag.find(tag);
    if (it == m_byTag.end()) return nullptr;
    GameObject* best = nullptr;
    for (GameObject* o : it->second)
        if (!o->m_destroyed && o->m_activeInHierarchy && (!best || o->m_tagStamp > best->m_tagStamp)) best = o;
    return best;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    auto it = m_byTag.find(tag);
    if (it == m_byTag.end()) return out;
    for (GameObject* o : it->second)
        if (!o->m_destroyed && o->m_activeInHierarchy) out.push_back(o);
    return out;
}

GameObject* Scene::find(const std::string& name) const {
    for (GameObject* o : m_order)
        if (!o->m_destroyed && o->m_activeInHierarchy && o->m_name == name) return o;
    return nullptr;
}

// Unlike the searches by name and tag, this also finds inactive objects, and templates after
// ordinary objects.
GameObject* Scene::findById(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (GameObject* o : m_order)
        if (!o->m_destroyed && o->m_id == id) return o;
    for (GameObject* o : m_templates)
        if (!o->m_destroyed && o->m_id == id) return o;
    return nullptr;
}

void Scene::addSystem(std::unique_ptr<SceneSystem> system) { m_systems.push_back(std::move(system)); }

// Runs the callbacks first with everything still in memory, then removes the dead from each list
// that points to them, and frees the objects last.
void Scene::flushDestroyed() {
    if (m_destroyQueue.empty() && m_componentDestroyQueue.empty()) return;
    ++m_structureVersion;
    // Teardown callbacks may destroy more; keep going until nothing new is queued.
    std::vector<Component*> dead;
    std::vector<GameObject*> deadObjects;
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        std::vector<GameObject*> objects;
        // Taken out of the member queues before any callback, because a callback that destroys
        // something appends to them. The outer loop picks up those additions.
        objects.swap(m_destroyQueue);
        std::vector<Component*> comps;
        comps.swap(m_componentDestroyQueue);
        std::function<void(GameObject&)> collect = [&](GameObject& o) {
            deadObjects.push_back(&o);
            for (auto& c : o.m_components) comps.push_back(c.get());
            for (GameObject* ch : o.m_children) collect(*ch);
        };
        for (GameObject* o : objects) collect(*o);
        for (Component* c : comps) {
            // A component can arrive twice, for instance when a child was destroyed before its
            // parent and both were queued. Its callbacks must run only once.
            if (std::find(dead.begin(), dead.end(), c) != dead.end()) continue;
            dead.push_back(c);
            // For a destroyed component m_startQueued no longer concerns start(); it records that
            // the component was live when destroyed and is still owed its onDisable().
            if (c->m_startQueued && c->m_awoken) guarded(*c, "onDisable", [&] { c->onDisable(); });
            c->m_startQueued = false;
            if (c->m_awoken) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            for (auto& s : m_systems) s->onComponentRemoved(*c);
        }
    }
    std::unordered_set<const Component*> deadSet(dead.begin(), dead.end());
    for (auto* list : {&m_fixedUpdate, &m_update, &m_lateUpdate, &m_onGUI, &m_endOfFrame})
        list->erase(std::remove_if(list->begin(), list->end(), [&](Component* c) { return deadSet.count(c) > 0; }),
                    list->end());
    // Components removed on their own, from objects that live on.
    for (Component* c : dead) {
        GameObject* o = c->m_object;
        // Components of destroyed objects are skipped, since they are freed together with their
        // object at the end.
        if (o->m_destroyed) continue;
        auto& v = o->m_components;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
        if (it != v.end()) {
            HandleTable::instance().release(c->m_handle);
            v.erase(it);
        }
    }
    std::unordered_set<const GameObject*> deadObj(deadObjects.begin(), deadObjects.end());
    auto gone = [&](GameObject* o) { return deadObj.count(o) > 0; };
    for (GameObject* o : deadObjects) {
        GameObject* p = o->m_parent;
        // Only a surviving parent needs its child list repaired; a dead one is freed along with
        // the list.
        if (p && !gone(p))
            p->m_children.erase(std::remove(p->m_children.begin(), p->m_children.end(), o), p->m_children.end());
    }
    for (GameObject* o : deadObjects)
        if (o->m_orderSerial) unindexTag(o);
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(), gone), m_order.end());
    m_templates.erase(std::remove_if(m_templates.begin(), m_templates.end(), gone), m_templates.end());
    // This frees the objects, so it has to stay last: the steps above still read their parents,
    // tags and serials.
    m_owned.erase(std::remove_if(m_owned.begin(), m_owned.end(), [&](auto& p) { return gone(p.get()); }),
                  m_owned.end());
}

}  // namespace miasto
