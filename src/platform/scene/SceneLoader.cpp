/*
 * Turns a JSON scene file into a Scene through two readings that share one Loader class.
 * loadSceneFile first builds objects straight from simdjson's document; if that reading throws
 * NotPlain, a new Loader starts again from an nlohmann document and words any refusal. Both
 * readings create objects and components first and queue the component entries in m_pending.
 * Fields are set once the last object exists, because a reference may name an object further down
 * the file. Templates are built before the scene's objects, and ids of both kinds lead to their
 * objects through m_byId, which the resolver methods read.
 */
#include "platform/scene/SceneLoader.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/JsonLimits.h"
#include "platform/scene/Component.h"
#include "platform/scene/DomJson.h"
#include "platform/scene/TypeRegistry.h"

namespace miasto {

using json = nlohmann::json;

namespace {

const std::set<std::string> kObjectKeys = {"id",       "name",  "tag",        "layer",    "active",   "position",
                                           "rotation", "scale", "components", "children", "instance", "overrides"};
const std::set<std::string> kSceneKeys = {"name", "physics", "layers", "objects", "templates"};
// An override that gives one of these keys replaces the object's value outright; applyOverrides
// takes any other key as a component type name.
const std::set<std::string> kPlainObjectKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

// Bounds that keep any file from running the loader off the stack or out of memory: objects under
// objects (after instances are expanded), instances inside instances, and every object a file
// builds, copies of templates included.
constexpr int kMaxObjectDepth = 128;
constexpr int kMaxInstanceDepth = 16;

// The fast reading of a file met something it leaves to the general one: a refusal to word, a
// template copy, a key given twice. Nothing it built is kept.
struct NotPlain {};

// The keys of an object entry, by bit, for the fast reading.
enum ObjectKey {
    kId,
    kName,
    kTag,
    kLayer,
    kActive,
    kPosition,
    kRotation,
    kScale,
    kComponents,
    kChildren,
    kOverrides,
    kObjectKeyCount
};
// Returns the position of the key in names, which createDom uses as an index into its slots, or
// -1. "instance" has no slot, so an entry that copies a template leaves the fast reading here.
// "overrides" has one because the general reading also accepts that key without "instance", and
// then does nothing with it.
int objectKey(std::string_view k) {
    // The order has to match the ObjectKey enum, since the index found is the enum value: "layer"
    // stands at index 3, which is kLayer.
    static constexpr std::string_view names[kObjectKeyCount] = {
        "id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "overrides"};
    for (int i = 0; i < kObjectKeyCount; ++i)
        if (names[i] == k) return i;
    return -1;
}

// Good for one load: the result is moved out of m_scene and the id maps and queues stay filled, so
// another attempt needs a new Loader. The Loader is also the RefResolver handed to field loaders.
// What object() answers depends on m_fieldsOf and m_scope, which have to be set before a
// component's fields are read.
class Loader : public RefResolver {
public:
    Loader(std::string file, Services services, Time* time, SceneLoadLimits limits)
        : m_file(std::move(file)),
          m_services(services),
          m_time(time),
          m_maxObjects(limits.maxObjects) {}

    // Whatever the JSON holds, the only way out is a scene or a SceneLoadError: a library exception
    // that no check caught is turned into one here, naming the object being read.
    std::unique_ptr<Scene> load(const json& doc) {
        try {
            return loadChecked(doc);
        } catch (const json::exception& e) {
            // create sets m_ctxEntry, while expand clears it and leaves a ready-made label in
            // m_ctxLabel, so whichever step ran last supplies the name.
            std::string who = m_ctxEntry ? label(*m_ctxEntry, m_ctxParent ? m_ctxParent->path() : "") : m_ctxLabel;
            fail(who, "", "", std::string("unusable value: ") + e.what());
        } catch (const std::length_error& e) {
            fail("", "", "", std::string("too large to load: ") + e.what());
        }
    }

    std::unique_ptr<Scene> loadChecked(const json& doc) {
        if (!doc.is_object()) fail("", "", "", "a scene file holds one JSON object");
        // Comes before the recursive walks below, such as countObjects, isPlain and expand, whose
        // stack use grows with the nesting of the document.
        if (jsonDeeperThan(doc))
            fail("", "", "", "arrays and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep");
        for (auto& [k, v] : doc.items())
            if (!kSceneKeys.count(k)) fail("", "", "", "unknown key '" + k + "'");
        if (doc.contains("name") && !doc["name"].is_string()) fail("", "", "", "'name' must be a string");
        std::string name = doc.value("name", std::string());
        m_scene = std::make_unique<Scene>(name, m_services, m_time);
        m_scene->setFile(m_file);
        // Layer names have to be known before physics is read, because ignored collision pairs may
        // use them, and before any object asks for its layer by name.
        readLayers(doc);
        readPhysics(doc);

        if (doc.contains("templates")) {
            if (!doc["templates"].is_array()) fail("", "", "", "'templates' must be a list");
            for (const json& t : doc["templates"]) {
                if (!t.is_object() || !t.contains("id") || !t["id"].is_string())
                    fail("", "", "", "every template needs a string 'id'");
                // Keeps a pointer into doc, not a copy. With a repeated id the later template
                // takes the slot here, and create then refuses the file because the id is used
                // twice.
                m_templateJson[t["id"].get<std::string>()] = &t;
            }
        }
        if (doc.contains("objects") && !doc["objects"].is_array()) fail("", "", "", "'objects' must be a list");
        // Counts before anything is expanded. Copies multiply: if ten templates in a row each hold
        // two instances of the one before, the last has over a thousand objects from a few lines
        // of text.
        checkObjectCount(doc);

        if (doc.contains("templates")) {
            // A template's own ids live under its id ("hoverCar/body"), so two templates may both
            // have a "body"; references inside the template follow.
            for (const json& t : doc["templates"]) {
                // Works on a copy because m_templateJson must keep the template as written: an
                // instance renames the ids itself, and ids already under "hoverCar/" would get a
                // second prefix.
                json scoped = t;
                expand(scoped, 0, 0);
                std::set<std::string> inner;
                collectIds(scoped, inner);
                std::string root = scoped["id"].get<std::string>();
                inner.erase(root);
                // Giving the root's id as both the old and the new id leaves the root as it is and
                // puts the prefix on the ids below it.
                renameIds(scoped, inner, root, root);
                m_expanded.push_back(std::move(scoped));
                create(m_expanded.back(), nullptr, true, 0);
            }
        }
        if (doc.contains("objects")) {
            for (const json& o : doc["objects"]) create(expanded(o), nullptr, false, 0);
        }
        for (auto& p : m_pending) setFields(p);
        // The move is spelled out because m_scene is a member, which a plain return would try to
        // copy. The scene comes back without begin() having been called.
        return std::move(m_scene);
    }

    // The same scene from the fast parser's document, or NotPlain when the general reading must
    // decide. Entries that copy templates are handed to the general reading inside it.
    std::unique_ptr<Scene> loadDom(const dom::Element& doc) {
        try {
            return loadDomChecked(doc);
        } catch (const NotPlain&) {
            throw;
        } catch (...) {
            // Also catches the SceneLoadError that shared helpers such as readLayers or
            // templateCount throw through fail. The general reading meets the same problem again
            // and reports it.
            throw NotPlain{};
        }
    }

    Handle object(const std::string& id) override {
        // While a template read by the fast reading has its fields set, an id from inside it is
        // looked up under the root: "body" in "hoverCar" becomes "hoverCar/body". An inner id
        // therefore wins over a scene object with the same id. In the general reading m_scope is
        // null, since renameRefs has already rewritten the references.
        auto it = m_scope && m_scope->inner.count(id) ? m_byId.find(m_scope->root + "/" + id) : m_byId.find(id);
        // A template's components may point inside their own template; copies remap those.
        bool ownTemplate = it != m_byId.end() && m_fieldsOf && m_fieldsOf->isTemplate() &&
            templateRoot(it->second) == templateRoot(m_fieldsOf);
        // A template's component may refer to a scene object, but an object outside a template may
        // not refer into it. Two template objects belong together when their topmost ancestors are
        // the same.
        if (it == m_byId.end() || (it->second->isTemplate() && !ownTemplate))
            throw FieldError{"no object with id '" + id + "' in this file"};
        return it->second->handle();
    }
    Handle templateObject(const std::string& id) override {
        // Looks the id up as given, without m_scope, so an object below a template's root is found
        // by its full id, such as "hoverCar/body".
        auto it = m_byId.find(id);
        if (it == m_byId.end() || !it->second->isTemplate())
            throw FieldError{"no template with id '" + id + "' in this file"};
        return it->second->handle();
    }
    int layer(const json& v) override {
        if (v.is_number_integer()) {
            // An unsigned value too large for int64_t turns negative in this conversion and fails
            // the range test, so it cannot wrap round into a valid layer.
            int64_t l = v.get<int64_t>();
            if (l < 0 || l > 31) throw FieldError{"layer " + jsonExcerpt(v) + " is outside 0..31"};
            return static_cast<int>(l);
        }
        if (v.is_string()) {
            int l = m_scene->layerByName(v.get<std::string>());
            if (l < 0) throw FieldError{"unknown layer '" + v.get<std::string>() + "'"};
            return l;
        }
        throw FieldError{"a layer is a name or a number, got " + jsonExcerpt(v)};
    }

private:
    // A template read straight from the document: its own ids live under its id, and references
    // to them from inside it follow, as the general reading's renaming does.
    struct TemplateScope {
        std::string root;
        // Spelled as in the file, without the root's prefix, so that object() can test the text of
        // a reference against them directly.
        std::unordered_set<std::string> inner;  // ids below the root
    };

    // A component that already sits on its object while its fields wait. entry and scope are
    // borrowed: they point into the document, m_expanded or m_scopes, which have to stay in place
    // until the fields are set.
    struct PendingComponent {
        Component* component;
        const json* entry;      // the general reading's entry, or
        dom::Element domEntry;  // the fast one's when entry is null
        const TemplateScope* scope = nullptr;
    };

    // Sorts the entries first, then counts, then builds: plain ones go through createDom, those
    // that copy templates through expand and create. Creation keeps file order, templates first,
    // as in loadChecked, so scene order does not depend on the reading that produced it.
    std::unique_ptr<Scene> loadDomChecked(const dom::Element& doc) {
        simdjson::dom::object root;
        if (doc.get_object().get(root)) throw NotPlain{};
        std::optional<dom::Element> name, physics, layers, objects, templates;
        for (auto kv : root) {
            std::optional<dom::Element>* slot = kv.key == "name" ? &name
                : kv.key == "physics"                            ? &physics
                : kv.key == "layers"                             ? &layers
                : kv.key == "objects"                            ? &objects
                : kv.key == "templates"                          ? &templates
                                                                 : nullptr;
            if (!slot || slot->has_value()) throw NotPlain{};  // unknown, or given twice
            *slot = kv.value;
        }
        std::string sceneName;
        if (name.has_value()) {
            if (name->type() != dom::Type::STRING) throw NotPlain{};
            sceneName = dom::str(*name);
        }
        m_scene = std::make_unique<Scene>(sceneName, m_services, m_time);
        m_scene->setFile(m_file);
        if (layers.has_value() || physics.has_value()) {
            // The two settings are small, so they are converted and handed to the general
            // reading's own methods, which keeps one set of range checks for both.
            json settings = json::object();
            if (layers.has_value()) settings["layers"] = domToJson(*layers);
            if (physics.has_value()) settings["physics"] = domToJson(*physics);
            readLayers(settings);
            readPhysics(settings);
        }
        std::vector<dom::Element> templateElements;
        std::vector<std::string> templateIds;
        std::vector<bool> templatePlain;
        if (templates.has_value()) {
            simdjson::dom::array list;
            if (templates->get_array().get(list)) throw NotPlain{};
            std::unordered_set<std::string> seen;
            for (dom::Element t : list) {
                std::string id = templateId(t);
                if (!seen.insert(id).second) throw NotPlain{};  // which one counts is the general reading's call
                templateElements.push_back(t);
                templateIds.push_back(std::move(id));
                templatePlain.push_back(plainCount(t, 0) > 0);
            }
        }
        simdjson::dom::array objectList;
        if (objects.has_value() && objects->get_array().get(objectList)) throw NotPlain{};
        // Only templates that hold copies of others, and those that copies are made of, are needed as
        // general values; the rest are read straight from the document.
        std::unordered_set<std::string> copied;
        // One pass is enough for chains. If an object copies A and A copies B, then A is not
        // plain, so it is scanned here as well and B is found through it.
        for (size_t i = 0; i < templateElements.size(); ++i)
            if (!templatePlain[i]) collectInstances(templateElements[i], copied);
        if (objects.has_value())
            for (dom::Element e : objectList)
                if (!plainCount(e, 0)) collectInstances(e, copied);
        std::vector<const json*> templateJson(templateElements.size(), nullptr);
        for (size_t i = 0; i < templateElements.size(); ++i) {
            // A plain template that is copied somewhere gets a general value for expand to copy,
            // yet it is still built by createDom below, because that choice looks at templatePlain
            // alone.
            if (templatePlain[i] && !copied.count(templateIds[i])) continue;
            m_expanded.push_back(domToJson(templateElements[i]));
            templateJson[i] = &m_expanded.back();
            m_templateJson[templateIds[i]] = templateJson[i];
        }
        // Top-level entries in file order: read straight from the document, or, for those that copy
        // templates, as general values.
        std::vector<std::pair<dom::Element, json*>> entries;
        size_t total = 0;
        // Adds up what checkObjectCount would, with plainCount standing in where no general value
        // was made. Templates count towards the limit along with the scene's objects.
        for (size_t i = 0; i < templateElements.size(); ++i)
            total = cappedSum(total,
                              templateJson[i] ? templateCount(templateIds[i], *templateJson[i], 0)
                                              : plainCount(templateElements[i], 0));
        if (objects.has_value()) {
            entries.reserve(objectList.size());
            for (dom::Element e : objectList) {
                size_t plain = plainCount(e, 0);
                if (plain) {
                    entries.push_back({e, nullptr});
                    total = cappedSum(total, plain);
                } else {
                    m_expanded.push_back(domToJson(e));
                    entries.push_back({e, &m_expanded.back()});
                    total = cappedSum(total, countObjects(m_expanded.back(), 0));
                }
            }
        }
        if (total > m_maxObjects) throw NotPlain{};
        // The test above bounds total, so the size of these reservations is bounded too. For
        // m_pending it is a guess, since an object may have no component or several.
        m_byId.reserve(total);
        m_pending.reserve(total);

        for (size_t i = 0; i < templateElements.size(); ++i) {
            if (templatePlain[i]) {
                // Queued components keep a pointer to this scope until the end of the load.
                // m_scopes is a deque, so adding the next scope does not move this one.
                TemplateScope& scope = m_scopes.emplace_back();
                scope.root = templateIds[i];
                collectDomIds(templateElements[i], scope.inner, true);
                scope.inner.erase(scope.root);
                createDom(templateElements[i], nullptr, 0, &scope);
                continue;
            }
            json scoped = *templateJson[i];
            expand(scoped, 0, 0);
            std::set<std::string> inner;
            collectIds(scoped, inner);
            std::string templateId = scoped["id"].get<std::string>();
            inner.erase(templateId);
            renameIds(scoped, inner, templateId, templateId);
            m_expanded.push_back(std::move(scoped));
            create(m_expanded.back(), nullptr, true, 0);
        }
        for (auto& [e, general] : entries) {
            if (general)
                create(expandedInPlace(*general), nullptr, false, 0);
            else
                createDom(e, nullptr, 0);
        }
        for (auto& p : m_pending) {
            if (p.entry)
                setFields(p);
            else
                setFieldsDom(p);
        }
        return std::move(m_scene);
    }

    // Objects a plain entry (no template copy anywhere in it, children a list) builds; 0 for any
    // other entry.
    static size_t plainCount(const dom::Element& e, int level) {
        simdjson::dom::object o;
        if (e.get_object().get(o) || level > kMaxObjectDepth) return 0;
        // An entry counts itself, which leaves 0 free to mean "not plain". An entry with two
        // children, one of which has a child of its own, gives 1 + 1 + 2 = 4. A single instance,
        // or a level that is too deep, makes the whole entry 0.
        size_t n = 1;
        for (auto kv : o) {
            if (kv.key == "instance") return 0;
            if (kv.key != "children") continue;
            simdjson::dom::array children;
            if (kv.value.get_array().get(children)) return 0;
            for (dom::Element c : children) {
                size_t k = plainCount(c, level + 1);
                if (!k) return 0;
                n += k;
            }
        }
        return n;
    }

    static Vec3 vec3(const dom::Element& v) {
        simdjson::dom::array a;
        // The size is tested before the loop, which keeps i within the three places of f.
        if (v.get_array().get(a) || a.size() != 3) throw NotPlain{};
        float f[3];
        int i = 0;
        for (dom::Element e : a) {
            if (!dom::isNumber(e)) throw NotPlain{};
            f[i++] = dom::toFloat(e);
        }
        return {f[0], f[1], f[2]};
    }

    static std::string_view domString(const dom::Element& v) {
        if (v.type() != dom::Type::STRING) throw NotPlain{};
        return dom::str(v);
    }

    // A template's id: it has exactly one, a string.
    static std::string templateId(const dom::Element& t) {
        simdjson::dom::object o;
        if (t.get_object().get(o)) throw NotPlain{};
        std::optional<std::string_view> id;
        for (auto kv : o) {
            if (kv.key != "id") continue;
            if (id.has_value() || kv.value.type() != dom::Type::STRING) throw NotPlain{};
            id = dom::str(kv.value);
        }
        if (!id.has_value()) throw NotPlain{};
        return std::string(*id);
    }

    // The templates an entry copies, in it or in its children.
    static void collectInstances(const dom::Element& e, std::unordered_set<std::string>& ids) {
        // Entries of the wrong shape are passed over without complaint, because building them
        // later is what refuses them. Just the names are gathered; the templates they stand for
        // are not followed.
        simdjson::dom::object o;
        if (e.get_object().get(o)) return;
        for (auto kv : o) {
            if (kv.key == "instance" && kv.value.type() == dom::Type::STRING) {
                ids.emplace(dom::str(kv.value));
            } else if (kv.key == "children") {
                simdjson::dom::array list;
                if (kv.value.get_array().get(list)) continue;
                for (dom::Element c : list) collectInstances(c, ids);
            }
        }
    }

    // Called for templates that plainCount has accepted, so the entry is known to be an object and
    // its depth is bounded. The root's own id is skipped.
    static void collectDomIds(const dom::Element& e, std::unordered_set<std::string>& ids, bool isRoot) {
        for (auto kv : dom::asObject(e)) {
            if (kv.key == "id" && !isRoot) {
                if (kv.value.type() != dom::Type::STRING) throw NotPlain{};
                ids.emplace(dom::str(kv.value));
            } else if (kv.key == "children") {
                simdjson::dom::array list;
                if (kv.value.get_array().get(list)) throw NotPlain{};
                for (dom::Element c : list) collectDomIds(c, ids, false);
            }
        }
    }

    // scope: the template this object belongs to, when it is read as one.
    void createDom(const dom::Element& e, GameObject* parent, int level, const TemplateScope* scope = nullptr) {
        simdjson::dom::object o;
        if (e.get_object().get(o) || level > kMaxObjectDepth) throw NotPlain{};
        // The keys are gathered first and applied afterwards in a fixed order, the one create
        // uses, so the order in which the file writes them has no effect.
        std::optional<dom::Element> keys[kObjectKeyCount];
        for (auto kv : o) {
            int k = objectKey(kv.key);
            if (k < 0 || keys[k].has_value()) throw NotPlain{};
            keys[k] = kv.value;
        }
        std::string name = keys[kName].has_value() ? std::string(domString(*keys[kName])) : std::string("Object");
        GameObject* go = scope ? m_scene->createTemplate(name, parent) : m_scene->createObject(name, parent);
        if (keys[kId].has_value()) {
            std::string id(domString(*keys[kId]));
            if (id.empty()) throw NotPlain{};
            // A child that repeats the root's id gets no prefix, so it collides with the root in
            // m_byId on the next line and the fast reading stops. The general reading's renaming
            // treats such a child the same way.
            if (scope && parent && id != scope->root) id = scope->root + "/" + id;
            if (!m_byId.emplace(id, go).second) throw NotPlain{};
            go->setId(id);
        } else if (scope && !parent) {
            throw NotPlain{};
        }
        if (keys[kTag].has_value()) go->setTag(std::string(domString(*keys[kTag])));
        if (keys[kLayer].has_value()) {
            const dom::Element& l = *keys[kLayer];
            if (l.type() == dom::Type::STRING) {
                int n = m_scene->layerByName(std::string(dom::str(l)));
                if (n < 0) throw NotPlain{};
                go->setLayer(n);
            } else if (l.type() == dom::Type::INT64) {
                // The type test makes the unchecked read valid. simdjson gives integers beyond the
                // int64_t range another type, so those end in the else branch.
                int64_t n = l.get_int64().value_unsafe();
                if (n < 0 || n > 31) throw NotPlain{};
                go->setLayer(static_cast<int>(n));
            } else {
                throw NotPlain{};
            }
        }
        if (keys[kActive].has_value()) {
            if (keys[kActive]->type() != dom::Type::BOOL) throw NotPlain{};
            go->setActive(keys[kActive]->get_bool().value_unsafe());
        }
        if (keys[kPosition].has_value()) go->transform().setLocalPosition(vec3(*keys[kPosition]));
        if (keys[kRotation].has_value()) go->transform().setLocalRotation(Quat::euler(vec3(*keys[kRotation])));
        if (keys[kScale].has_value()) go->transform().setLocalScale(vec3(*keys[kScale]));
        if (keys[kComponents].has_value()) {
            simdjson::dom::array list;
            if (keys[kComponents]->get_array().get(list)) throw NotPlain{};
            // An object's own components are queued before those of its children, so fields are
            // set parent first, in the same order as after create.
            for (dom::Element c : list) addComponentDom(go, c, scope);
        }
        if (keys[kChildren].has_value()) {
            simdjson::dom::array list;
            if (keys[kChildren]->get_array().get(list)) throw NotPlain{};
            for (dom::Element c : list) createDom(c, go, level + 1, scope);
        }
    }

    void addComponentDom(GameObject* go, const dom::Element& c, const TemplateScope* scope) {
        simdjson::dom::object o;
        if (c.get_object().get(o)) throw NotPlain{};
        std::optional<dom::Element> type, enabled;
        bool byName = false;
        // A key given twice, or fields given by name, go the general way.
        for (auto i = o.begin(); i != o.end(); ++i) {
            std::string_view k = i.key();
            if (k == "fields")
                byName = true;
            else if (k == "type")
                type = i.value();
            else if (k == "enabled")
                enabled = i.value();
            // Compares the key with those after it. A repeat throws before the loop ends, so a
            // type or enabled value picked from one of two is never used.
            auto j = i;
            for (++j; j != o.end(); ++j)
                if (j.key() == k) throw NotPlain{};
        }
        if (!type.has_value()) throw NotPlain{};
        const TypeInfo* info = TypeRegistry::instance().find(std::string(domString(*type)));
        // Unknown types and those without a create function, which cannot be placed on their own,
        // are left to the general reading, which has a message for each case.
        if (!info || !info->create) throw NotPlain{};
        Component* comp = go->addComponent(*info);
        if (enabled.has_value()) {
            if (enabled->type() != dom::Type::BOOL) throw NotPlain{};
            comp->setEnabled(enabled->get_bool().value_unsafe());
        }
        if (byName) {
            m_expanded.push_back(domToJson(c));
            // The converted entry still has its references as the file spells them, without the
            // template's prefix. The scope goes with it so that setFields can have them resolved.
            m_pending.push_back({comp, &m_expanded.back(), {}, scope});
        } else {
            m_pending.push_back({comp, nullptr, c, scope});
        }
    }

    // Entries with "fields" do not come here, since addComponentDom queues them as general values.
    // m_fieldsOf and m_scope are set before the first field because loadDom may call back into
    // object().
    void setFieldsDom(const PendingComponent& p) {
        const TypeInfo& info = p.component->typeInfo();
        m_fieldsOf = &p.component->gameObject();
        m_scope = p.scope;
        for (auto kv : dom::asObject(p.domEntry)) {
            if (kv.key == "type" || kv.key == "enabled") continue;
            const FieldInfo* f = info.findField(std::string(kv.key));
            if (!f) throw NotPlain{};
            try {
                f->loadDom(*p.component, kv.value, *this);
            } catch (...) {
                throw NotPlain{};
            }
        }
    }

    // The object as messages name it: "'id' (path)", or "'path'" for one without an id. Built only
    // when a message needs it, so loading stays linear in the file however deep objects nest.
    static std::string label(const GameObject& go) {
        if (!go.id().empty()) return "'" + go.id() + "' (" + go.path() + ")";
        return "'" + go.path() + "'";
    }

    // Sticks at one past the limit, which is enough to tell "too many" and keeps long sums from
    // growing. With a limit of 1000, 900 + 300 gives 1001, and adding more leaves it there.
    size_t cappedSum(size_t a, size_t b) const { return std::min(a + b, m_maxObjects + 1); }

    // Objects the entry builds once its instances are expanded, counted without building them.
    size_t countObjects(const json& o, int depth) {
        // An instance's copy takes the place of its entry, so the template's count replaces this 1
        // and is not added to it. An instance of a 10-object template with two plain children of
        // its own gives 10 + 1 + 1 = 12.
        size_t n = 1;
        if (!o.is_object()) return n;
        auto inst = o.find("instance");
        if (inst != o.end() && inst->is_string()) {
            auto it = m_templateJson.find(inst->get<std::string>());
            // An unknown template leaves the count at 1, since expand is the one to report it.
            // depth grows for a step into a template, not for a step down to a child.
            if (it != m_templateJson.end()) n = templateCount(it->first, *it->second, depth + 1);
        }
        auto ch = o.find("children");
        if (ch != o.end() && ch->is_array())
            for (const json& c : *ch) n = cappedSum(n, countObjects(c, depth));
        return n;
    }

    size_t templateCount(const std::string& id, const json& t, int depth) {
        auto known = m_templateCount.find(id);
        // A template's size is worked out once, however often it is instanced, which keeps
        // counting cheap where expanding would be huge. A remembered count skips the depth test,
        // so expand makes that test again.
        if (known != m_templateCount.end()) return known->second;
        // m_counting holds the templates whose counts are still open. If A copies B and B copies
        // A, counting A opens B, which meets A still in the set.
        if (depth > kMaxInstanceDepth || m_counting.count(id))
            fail("", "", "", "template '" + id + "' is instanced inside itself");
        m_counting.insert(id);
        size_t n = countObjects(t, depth);
        m_counting.erase(id);
        if (n > m_maxObjects)
            fail("", "", "",
                 "template '" + id + "' would build more than " + std::to_string(m_maxObjects) + " objects" +
                     multiplier(t));
        m_templateCount[id] = n;
        return n;
    }

    // Which template's instances make an entry large: the one whose copies add the most objects.
    std::string multiplier(const json& root) {
        // Walks the entries as written and does not enter the templates they name. 40 instances of
        // a 50-object template add 2000 objects and outweigh 100 instances of a 3-object one,
        // which add 300. Without any instance the result is empty, as the file then simply lists
        // too many objects.
        std::map<std::string, std::pair<size_t, size_t>> byTemplate;  // instances, objects
        // An explicit stack that accepts a single entry as well as the whole "objects" list.
        std::vector<const json*> todo{&root};
        while (!todo.empty()) {
            const json* o = todo.back();
            todo.pop_back();
            if (o->is_array()) {
                for (const json& e : *o) todo.push_back(&e);
                continue;
            }
            if (!o->is_object()) continue;
            auto inst = o->find("instance");
            if (inst != o->end() && inst->is_string()) {
                auto c = m_templateCount.find(inst->get<std::string>());
                auto& [count, objects] = byTemplate[inst->get<std::string>()];
                ++count;
                objects = cappedSum(objects, c != m_templateCount.end() ? c->second : 0);
            }
            auto ch = o->find("children");
            if (ch != o->end() && ch->is_array())
                for (const json& e : *ch) todo.push_back(&e);
        }
        const std::pair<const std::string, std::pair<size_t, size_t>>* most = nullptr;
        for (auto& entry : byTemplate)
            if (!most || entry.second.second > most->second.second) most = &entry;
        if (!most) return "";
        size_t each = m_templateCount.count(most->first) ? m_templateCount[most->first] : 0;
        return ": " + std::to_string(most->second.first) + " instances of template '" + most->first + "' (" +
            std::to_string(each) + " objects each) multiply them";
    }

    // Relies on the checks in loadChecked: templates all have a string id and are in
    // m_templateJson, and "objects" is a list.
    void checkObjectCount(const json& doc) {
        size_t total = 0;
        if (doc.contains("templates"))
            for (const json& t : doc["templates"])
                total = cappedSum(total, templateCount(t["id"].get<std::string>(), t, 0));
        if (doc.contains("objects"))
            for (const json& o : doc["objects"]) total = cappedSum(total, countObjects(o, 0));
        if (total > m_maxObjects)
            fail("", "", "",
                 "the file would build more than " + std::to_string(m_maxObjects) + " objects" +
                     (doc.contains("objects") ? multiplier(doc["objects"]) : std::string()));
    }

    // Joins the parts that are not empty, as in "level.json: object 'car' (Car): component
    // 'Engine': field 'power': unknown field". The object comes with its quotes from label, while
    // the component and field get theirs here.
    [[noreturn]] void fail(const std::string& object, const std::string& component, const std::string& field,
                           const std::string& message) const {
        std::string m = m_file;
        if (!object.empty()) m += ": object " + object;
        if (!component.empty()) m += ": component '" + component + "'";
        if (!field.empty()) m += ": field '" + field + "'";
        throw SceneLoadError(m + ": " + message);
    }

    void readLayers(const json& doc) {
        if (!doc.contains("layers")) return;
        if (!doc["layers"].is_object()) fail("", "", "", "'layers' maps names to numbers");
        for (auto& [k, v] : doc["layers"].items()) {
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                fail("", "", "", "layer '" + k + "' needs a number from 0 to 31");
            m_scene->setLayerName(k, static_cast<int>(v.get<int64_t>()));
        }
    }

    void readPhysics(const json& doc) {
        if (!doc.contains("physics")) return;
        const json& p = doc["physics"];
        if (!p.is_object()) fail("", "", "", "'physics' must be an object");
        ScenePhysicsSettings& s = m_scene->physics();
        for (auto& [k, v] : p.items()) {
            if (k == "fixedDeltaTime") {
                // The range is tested on the float that will be stored, so a tiny number such as
                // 1e-60, which becomes 0 as a float, is refused as well.
                if (!v.is_number() || v.get<float>() <= 0 || v.get<float>() > 1)
                    fail("", "", "", "physics.fixedDeltaTime must be a number in (0, 1]");
                s.fixedDeltaTime = v.get<float>();
            } else if (k == "gravity") {
                if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                    fail("", "", "", "physics.gravity must be [x, y, z]");
                s.gravity = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            } else if (k == "ignoreLayerCollisions") {
                if (!v.is_array()) fail("", "", "", "physics.ignoreLayerCollisions is a list of [layerA, layerB]");
                for (const json& pair : v) {
                    if (!pair.is_array() || pair.size() != 2) fail("", "", "", "each ignored pair is [layerA, layerB]");
                    try {
                        // layer() returns 0 to 31, so both the row index and the shift stay in
                        // range. The pair is cleared in both directions to keep the matrix
                        // symmetric: for [8, 9], bit 9 of row 8 and bit 8 of row 9, so
                        // layersCollide gives the same answer either way round.
                        int a = layer(pair[0]), b = layer(pair[1]);
                        s.collisionMatrix[a] &= ~(1u << b);
                        s.collisionMatrix[b] &= ~(1u << a);
                    } catch (FieldError& e) {
                        fail("", "", "", "physics.ignoreLayerCollisions: " + e.message);
                    }
                }
            } else {
                fail("", "", "", "unknown key 'physics." + k + "'");
            }
        }
    }

    // Used in messages about entries that may be malformed, so it tests types before reading and
    // falls back to "Object", the name create gives an object without one.
    static std::string label(const json& o, const std::string& parentPath) {
        std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "Object";
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (o.contains("id") && o["id"].is_string()) return "'" + o["id"].get<std::string>() + "' (" + path + ")";
        return "'" + path + "'";
    }

    // An entry with no instance anywhere in it is its own expansion; copying it would double the
    // load time of a large file. Anything unusual takes the copying path and its error messages.
    static bool isPlain(const json& o) {
        if (!o.is_object() || o.contains("instance")) return false;
        auto it = o.find("children");
        if (it == o.end()) return true;
        if (!it->is_array()) return false;
        for (const json& ch : *it)
            if (!isPlain(ch)) return false;
        return true;
    }

    // The result refers either to the document itself or to an element of m_expanded. Both outlast
    // the load, which create needs because it queues pointers into the entry.
    const json& expanded(const json& o) {
        if (isPlain(o)) return o;
        json copy = o;
        expand(copy, 0, 0);
        m_expanded.push_back(std::move(copy));
        return m_expanded.back();
    }

    // The same for an entry the loader keeps anyway: expanded where it lies.
    const json& expandedInPlace(json& o) {
        if (!isPlain(o)) expand(o, 0, 0);
        return o;
    }

    // Replaces an "instance" entry, where it lies, by a copy of its template with ids prefixed and
    // overrides applied, and does the same inside its children. depth counts instances inside
    // instances, level objects above this one.
    void expand(json& o, int depth, int level) {
        if (!o.is_object()) fail("", "", "", "every object is a JSON object, got " + jsonExcerpt(o));
        m_ctxEntry = nullptr;  // o may be a copy that is gone by the time a message is written
        m_ctxLabel = label(o, "");
        if (level > kMaxObjectDepth)
            fail(label(o, ""), "", "", "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
        if (o.contains("instance")) {
            const std::string who = label(o, "");
            if (depth > kMaxInstanceDepth)
                fail(who, "", "", "instances nest too deeply (a template instancing itself?)");
            if (!o["instance"].is_string()) fail(who, "", "", "'instance' names a template id");
            std::string tid = o["instance"].get<std::string>();
            auto it = m_templateJson.find(tid);
            if (it == m_templateJson.end()) fail(who, "", "", "no template with id '" + tid + "'");
            // The entry's id becomes the prefix for the ids inside the copy, so two copies of one
            // template can stand in the same scene.
            if (!o.contains("id") || !o["id"].is_string()) fail(who, "", "", "an instance needs its own 'id'");
            std::string iid = o["id"].get<std::string>();
            json copy = *it->second;
            // Instances inside the template are expanded first, so their ids exist when the copy's
            // ids are collected. If "car" holds an instance "fl" of a wheel with a "rim", this
            // step makes "fl/rim", and for the instance "taxi" the renaming below makes
            // "taxi/fl/rim".
            expand(copy, depth + 1, level);
            std::set<std::string> inner;
            collectIds(copy, inner);
            std::string rootId = copy.value("id", std::string());
            renameIds(copy, inner, rootId, iid);
            // The entry's own values move into the copy: the entry is replaced by it below.
            for (auto& [k, v] : o.items()) {
                // renameIds has already given the copy its id. The entry's own components and
                // children are added after the template's, while other keys replace the template's
                // value. As they move in after the renaming, their ids and references stay as the
                // file spells them.
                if (k == "instance" || k == "overrides" || k == "id") continue;
                if (k == "components" || k == "children") {
                    if (!v.is_array()) fail(who, "", "", "'" + k + "' must be a list");
                    for (json& e : v) copy[k].push_back(std::move(e));
                } else {
                    copy[k] = std::move(v);
                }
            }
            // Comes last, so an override of the root wins over the entry's own value for the same
            // key.
            if (o.contains("overrides")) applyOverrides(copy, o["overrides"], rootId, iid, who);
            o = std::move(copy);
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) fail(label(o, ""), "", "", "'children' must be a list");
            // Also reaches the children the entry itself added, which may be instances in their
            // own right. They stand beside the template's content, so depth stays the same.
            for (json& ch : o["children"]) expand(ch, depth, level + 1);
        }
    }

    static void collectIds(const json& o, std::set<std::string>& ids) {
        if (o.contains("id") && o["id"].is_string()) ids.insert(o["id"].get<std::string>());
        if (o.contains("children") && o["children"].is_array())
            for (const json& ch : o["children"]) collectIds(ch, ids);
    }

    // The root takes the instance's id itself and the rest go below it: with iid "car1", the root
    // "hoverCar" becomes "car1" and "body" becomes "car1/body".
    static std::string renamed(const std::string& id, const std::string& rootId, const std::string& iid) {
        return id == rootId ? iid : iid + "/" + id;
    }

    // Treats an object with a string "ref" as a reference, at whatever depth in a component's
    // values. References to ids outside inner are left alone, so a template can point at something
    // elsewhere in the scene.
    static void renameRefs(json& v, const std::set<std::string>& inner, const std::string& rootId,
                           const std::string& iid) {
        if (v.is_object()) {
            if (v.contains("ref") && v["ref"].is_string() && inner.count(v["ref"].get<std::string>()))
                v["ref"] = renamed(v["ref"].get<std::string>(), rootId, iid);
            for (auto& [k, e] : v.items())
                if (k != "ref") renameRefs(e, inner, rootId, iid);
        } else if (v.is_array()) {
            for (json& e : v) renameRefs(e, inner, rootId, iid);
        }
    }

    // Ids and the references to them have to change together, with the same inner set; otherwise a
    // copy's components would still point at the ids of the template.
    static void renameIds(json& o, const std::set<std::string>& inner, const std::string& rootId,
                          const std::string& iid, bool isRoot = true) {
        if (o.contains("id") && o["id"].is_string()) o["id"] = renamed(o["id"].get<std::string>(), rootId, iid);
        if (!o.contains("id") && isRoot) o["id"] = iid;  // the root of an id-less template
        if (o.contains("components")) renameRefs(o["components"], inner, rootId, iid);
        if (o.contains("children") && o["children"].is_array())
            for (json& ch : o["children"]) renameIds(ch, inner, rootId, iid, false);
    }

    static json* findById(json& o, const std::string& id) {
        if (o.contains("id") && o["id"] == id) return &o;
        if (o.contains("children") && o["children"].is_array())
            for (json& ch : o["children"])
                if (json* f = findById(ch, id)) return f;
        return nullptr;
    }

    void applyOverrides(json& copy, const json& overrides, const std::string& rootId, const std::string& iid,
                        const std::string& who) {
        if (!overrides.is_object()) fail(who, "", "", "'overrides' maps template ids to changes");
        for (auto& [innerId, change] : overrides.items()) {
            // Overrides use the ids as the template spells them, but the copy is already renamed,
            // so the id is translated first. For the instance "car1", "body" means "car1/body",
            // and both an empty id and the template's own id mean the root.
            std::string target = innerId.empty() || innerId == rootId ? iid : iid + "/" + innerId;
            json* obj = findById(copy, target);
            if (!obj) fail(who, "", "", "override of '" + innerId + "': no such object in the template");
            if (!change.is_object()) fail(who, "", "", "override of '" + innerId + "' must be an object");
            for (auto& [k, v] : change.items()) {
                if (kPlainObjectKeys.count(k)) {
                    (*obj)[k] = v;
                    continue;
                }
                if (!v.is_object()) fail(who, k, "", "override of '" + innerId + "' must give fields by name");
                // The search stops at the first component of the type, so where the object has
                // several, the others keep their values.
                json* comp = nullptr;
                if (obj->contains("components") && (*obj)["components"].is_array())
                    for (json& c : (*obj)["components"])
                        if (c.is_object() && c.contains("type") && c["type"] == k) {
                            comp = &c;
                            break;
                        }
                if (!comp) fail(who, k, "", "override of '" + innerId + "': the template object has no such component");
                if (!comp->is_object())
                    fail(who, k, "", "override of '" + innerId + "': the component entry is not an object");
                for (auto& [f, fv] : v.items()) {
                    // "fields" is merged name by name: {a: 1, b: 2} overridden by {b: 3} gives {a:
                    // 1, b: 3}. Another key, or a "fields" that is not an object on both sides, is
                    // replaced whole. The values come in after renameRefs, so a reference in them
                    // has to use the id it has in the finished scene.
                    if (f == "fields" && fv.is_object() && comp->contains("fields") && (*comp)["fields"].is_object())
                        for (auto& [inner, iv] : fv.items()) (*comp)["fields"][inner] = iv;
                    else
                        (*comp)[f] = fv;
                }
            }
        }
    }

    static Vec3 vec3(const json& v, bool* ok) {
        *ok = v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
        // A wrong shape gives a zero vector and a false *ok. create tests ok right after setting
        // the value and gives up the load, so the zero does not reach a finished scene.
        return *ok ? Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()} : Vec3{};
    }

    // Expects an entry whose instances are already expanded and which stays at its address until
    // the fields are set. If it fails halfway, the objects built so far go away with the Loader's
    // scene.
    void create(const json& o, GameObject* parent, bool isTemplate, int level) {
        m_ctxEntry = &o;
        m_ctxParent = parent;
        auto who = [&] { return label(o, parent ? parent->path() : ""); };
        // The entry has no name to show when it is not an object, so the message names its parent.
        if (!o.is_object())
            fail(parent ? label(*parent) : "", "", "", "every object is a JSON object, got " + jsonExcerpt(o));
        if (level > kMaxObjectDepth)
            fail(who(), "", "", "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
        for (auto& [k, v] : o.items())
            if (!kObjectKeys.count(k)) fail(who(), "", "", "unknown key '" + k + "'");
        std::string name = "Object";
        if (o.contains("name")) {
            if (!o["name"].is_string()) fail(who(), "", "", "'name' must be a string");
            name = o["name"].get<std::string>();
        }
        GameObject* go = isTemplate ? m_scene->createTemplate(name, parent) : m_scene->createObject(name, parent);
        if (o.contains("id")) {
            if (!o["id"].is_string() || o["id"].get<std::string>().empty())
                fail(who(), "", "", "'id' must be a non-empty string");
            std::string id = o["id"].get<std::string>();
            if (m_byId.count(id)) fail(who(), "", "", "id '" + id + "' is used twice");
            m_byId[id] = go;
            go->setId(id);
        }
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) fail(who(), "", "", "'tag' must be a string");
            go->setTag(o["tag"].get<std::string>());
        }
        if (o.contains("layer")) {
            try {
                go->setLayer(layer(o["layer"]));
            } catch (FieldError& e) {
                fail(who(), "", "", "'layer': " + e.message);
            }
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) fail(who(), "", "", "'active' must be true or false");
            go->setActive(o["active"].get<bool>());
        }
        bool ok = true;
        if (o.contains("position")) {
            go->transform().setLocalPosition(vec3(o["position"], &ok));
            if (!ok) fail(who(), "", "", "'position' must be [x, y, z]");
        }
        if (o.contains("rotation")) {
            go->transform().setLocalRotation(Quat::euler(vec3(o["rotation"], &ok)));
            if (!ok) fail(who(), "", "", "'rotation' must be Euler degrees [x, y, z]");
        }
        if (o.contains("scale")) {
            go->transform().setLocalScale(vec3(o["scale"], &ok));
            if (!ok) fail(who(), "", "", "'scale' must be [x, y, z]");
        }
        if (o.contains("components")) {
            if (!o["components"].is_array()) fail(who(), "", "", "'components' must be a list");
            for (const json& c : o["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    fail(who(), "", "", "every component needs a string 'type'");
                std::string type = c["type"].get<std::string>();
                const TypeInfo* info = TypeRegistry::instance().find(type);
                if (!info) fail(who(), type, "", "unknown component type");
                if (!info->create) fail(who(), type, "", "this type cannot be placed on its own (abstract)");
                Component* comp = go->addComponent(*info);
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean()) fail(who(), type, "enabled", "must be true or false");
                    comp->setEnabled(c["enabled"].get<bool>());
                }
                // Stores the address of the entry inside o, so nothing may add to or reorder that
                // list before setFields has run.
                m_pending.push_back({comp, &c, {}});
            }
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) fail(who(), "", "", "'children' must be a list");
            for (const json& ch : o["children"]) create(ch, go, isTemplate, level + 1);
        }
    }

    // Climbs to the topmost ancestor. Templates have no parent above their root, so the result
    // tells which template an object belongs to.
    static const GameObject* templateRoot(const GameObject* o) {
        while (o->parent()) o = o->parent();
        return o;
    }

    void setFields(const PendingComponent& p) {
        const TypeInfo& info = p.component->typeInfo();
        m_fieldsOf = &p.component->gameObject();
        m_scope = p.scope;
        for (auto& [k, v] : p.entry->items()) {
            if (k == "type" || k == "enabled") continue;
            if (k == "fields") {
                // Fields by name, for those whose names the entry keeps for itself ("type", "enabled").
                if (!v.is_object()) fail(label(*m_fieldsOf), info.name, k, "'fields' must map field names to values");
                for (auto& [fk, fv] : v.items()) setField(p, info, fk, fv);
                continue;
            }
            setField(p, info, k, v);
        }
    }

    // What a loader or resolver method throws knows nothing of the object it was called for, so
    // the object, component and field are added here.
    void setField(const PendingComponent& p, const TypeInfo& info, const std::string& k, const json& v) {
        const FieldInfo* f = info.findField(k);
        if (!f) fail(label(*m_fieldsOf), info.name, k, "unknown field");
        try {
            f->load(*p.component, v, *this);
        } catch (FieldError& e) {
            fail(label(*m_fieldsOf), info.name, k, e.message);
        } catch (const std::exception& e) {
            // Library exceptions from a field are caught here and not left to load(), because by
            // now m_ctxEntry stands for the last entry created, not for the owner of this field.
            fail(label(*m_fieldsOf), info.name, k, e.what());
        }
    }

    std::string m_file;
    Services m_services;
    Time* m_time;
    size_t m_maxObjects;
    std::unique_ptr<Scene> m_scene;
    // Templates and scene objects share this one map, so an id may not be used by both. The
    // objects belong to the scene.
    std::unordered_map<std::string, GameObject*> m_byId;
    // The templates as written, neither expanded nor renamed; expand starts from these for each
    // copy.
    std::unordered_map<std::string, const json*> m_templateJson;
    std::vector<PendingComponent> m_pending;
    // A deque because push_back leaves its existing elements where they are. In a vector, growth
    // would move them and break the pointers held by m_pending and m_templateJson.
    std::deque<json> m_expanded;             // the pending entries point into these
    const GameObject* m_fieldsOf = nullptr;  // the object whose component's fields are being read
    const TemplateScope* m_scope = nullptr;  // the template whose ids those fields see, if read as one
    std::deque<TemplateScope> m_scopes;
    std::unordered_map<std::string, size_t> m_templateCount;  // objects one copy of each template builds
    std::set<std::string> m_counting;                         // templates being counted, to catch cycles
    const json* m_ctxEntry = nullptr;                         // the entry being read, for messages
    const GameObject* m_ctxParent = nullptr;
    std::string m_ctxLabel;  // the same, while instances are expanded
};

}  // namespace

// doc has to live just as long as this call, since the Loader that points into it ends here.
// fileLabel is not opened; it goes into messages and the scene's file().
std::unique_ptr<Scene> loadSceneJson(const json& doc, const std::string& fileLabel, Services services, Time* time,
                                     SceneLoadLimits limits) {
    Loader loader(fileLabel, services, time, limits);
    return loader.load(doc);
}

namespace {
// One value per thread. loadSceneFile sets it to General at the start and to Fast after the fast
// reading has succeeded, so it reads General after a failed load too.
thread_local SceneReading t_lastReading = SceneReading::General;
}

SceneReading lastSceneReading() { return t_lastReading; }

std::unique_ptr<Scene> loadSceneFile(const std::string& path, Services services, Time* time) {
    t_lastReading = SceneReading::General;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw SceneLoadError(path + ": cannot be read");
    // A plain file is read in one go into the fast parser's padded buffer; anything else (a pipe,
    // a folder) is read as a stream, as far as it reads.
    std::error_code ec;
    // The stream was opened at its end, so tellg gives the size. The error_code form reports a
    // failed lookup as "not a regular file" instead of throwing.
    std::streamoff size = std::filesystem::is_regular_file(path, ec) ? std::streamoff(in.tellg()) : -1;
    simdjson::padded_string text;
    if (size >= 0) {
        text = simdjson::padded_string(static_cast<size_t>(size));
        in.seekg(0);
        // A short read, for instance of a file that shrank meanwhile, falls through to the stream
        // reading below.
        if (!in.read(text.data(), size)) size = -1;
    }
    if (size < 0) {
        // After a failed read the stream ignores further reads until its state is cleared.
        in.clear();
        in.seekg(0);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = simdjson::padded_string(buffer.str());
    }

    // Most files are read once by the fast parser, straight into the scene. Anything it leaves to
    // the general reading (an error to word, template copies) is read again the general way, so
    // both readings refuse the same files with the same messages.
    {
        // Kept from load to load: its buffers are the size of the largest file read so far.
        thread_local simdjson::dom::parser parser = [] {
            simdjson::dom::parser p;
            // Shallower than the general reading allows, so whatever this parser takes, that takes.
            if (p.allocate(1 << 16, kMaxJsonDepth - 2)) throw std::bad_alloc();
            return p;
        }();
        // Refers to buffers owned by the parser, which the next parse on this thread overwrites.
        // Elements and string views taken from it must not be kept, so text that goes into the
        // scene has to be copied.
        dom::Element doc;
        // A parse error is not reported from here, as the general parser goes over the same text
        // and supplies the reason.
        if (!parser.parse(text).get(doc)) {
            try {
                // Local to the try block, so the half-built scene is destroyed before the general
                // reading starts to build its own.
                Loader fast(path, services, time, SceneLoadLimits{});
                auto scene = fast.loadDom(doc);
                t_lastReading = SceneReading::Fast;
                return scene;
            } catch (const NotPlain&) {}
        }
    }
    std::string why;
    std::optional<json> doc = parseJsonText(std::string(text.data(), text.size()), &why);
    if (!doc) throw SceneLoadError(path + ": not valid JSON: " + why);
    return loadSceneJson(*doc, path, services, time);
}

}  // namespace miasto
