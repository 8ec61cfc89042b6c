/*
 * Reads a JSON script, checks it before anything runs, and then plays its steps into a live
 * engine. fromFile() parses the text and hands it to fromJson(), which throws ScriptError at the
 * first fault and pairs each step with its due time. prepare() puts the starting profile,
 * settings, bindings and ad answers into the engine; runDue() is then called before each frame and
 * passes due steps to runStep(). Because the shape was checked at load, the running code reads
 * values without asking again, and what only the live scene can tell, such as a missing object, is
 * logged and skipped.
 */
#include "platform/engine/Script.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/KeyNames.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiElements.h"

namespace miasto {

using json = nlohmann::json;

namespace {

// Keys that make a step do something; a step carries exactly one. A new one needs an entry here, a
// check in checkStep() and a branch in runStep(), which would otherwise take it for a 'set'.
const std::set<std::string> kActions = {
    "hold",       "release", "tap",        "axis",       "key",        "call",          "click",
    "teleport",   "set",     "ads",        "snapshot",   "quit",       "pointer",       "touches",
    "releaseAll", "glyph",   "controller", "captureKey", "capturePad", "cancelCapture", "screen"};
const std::set<std::string> kExtras = {"at", "frame", "value", "down", "position", "rotation"};

// References in "set" values resolve against the live scene by id.
struct LiveResolver : RefResolver {
    Scene& scene;
    explicit LiveResolver(Scene& s) : scene(s) {}
    // Templates and live objects are looked up by id in the same scene but are not
    // interchangeable: a template's id is refused here, and a live object's in templateObject().
    Handle object(const std::string& id) override {
        GameObject* o = scene.findById(id);
        if (!o || o->isTemplate()) throw FieldError{"no object with id '" + id + "'"};
        return o->handle();
    }
    Handle templateObject(const std::string& id) override {
        GameObject* o = scene.findById(id);
        if (!o || !o->isTemplate()) throw FieldError{"no template with id '" + id + "'"};
        return o->handle();
    }
    int layer(const json& v) override {
        // Masking keeps a number within 0 to 31, so 35 becomes layer 3.
        if (v.is_number_integer()) return v.get<int>() & 31;
        if (v.is_string() && scene.layerByName(v.get<std::string>()) >= 0)
            return scene.layerByName(v.get<std::string>());
        throw FieldError{"unknown layer " + v.dump()};
    }
};

// An object is chosen by a string "ref", "name" or "tag"; whichever of them are given are strings.
bool isSelector(const json& v) {
    if (!v.is_object() || !(v.contains("ref") || v.contains("name") || v.contains("tag"))) return false;
    for (const char* k : {"ref", "name", "tag"})
        if (v.contains(k) && !v[k].is_string()) return false;
    return true;
}

bool isNumbers(const json& v, size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    return std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
}

}  // namespace

// When a step is due: at a time, or at a frame.
struct Due {
    bool atTime = false;
    double at = 0;
    uint64_t frame = 0;
};

// steps, due and done run in parallel, one entry per step at the same index, and must keep the
// same length. The optional members stay empty when the script leaves them out, so that 'not
// given' can be told from a value.
struct Script::Impl {
    std::string label;
    json profile = json::object();
    json ads = json::object();
    std::vector<json> steps;
    std::vector<Due> due;
    std::vector<bool> done;
    size_t firstPending = 0;  // every step before it has run
    std::vector<float> frameTimes;
    std::optional<uint64_t> seed;
    bool windowed = false;
    std::optional<bool> mobile;
    std::optional<UserSettings> settings;
    std::optional<InputBindings> bindings;
    std::function<void(const json&, uint64_t)> onStep;
};

// Impl is complete only in this file, so what creates, destroys or moves it is defined here. A
// moved-from Script has no Impl left and can only be destroyed or assigned to.
Script::Script() : m_impl(std::make_unique<Impl>()) {}
Script::~Script() = default;
Script::Script(Script&&) noexcept = default;
Script& Script::operator=(Script&&) noexcept = default;

// Used for both the script's top-level 'ads' and an 'ads' step. Either key may be missing, and an
// empty object passes and changes nothing.
static void checkAds(const json& a, const std::string& where) {
    if (!a.is_object()) throw ScriptError(where + ": 'ads' must be an object");
    for (auto& [k, v] : a.items()) {
        if (k == "ready") {
            // Stays true while each entry is a nonempty name with a boolean; one bad entry turns
            // it false for good. An empty object counts as valid.
            bool perPlacement = v.is_object();
            if (perPlacement)
                for (auto& [name, ready] : v.items())
                    perPlacement = perPlacement && !name.empty() && ready.is_boolean();
            if (!v.is_boolean() && !perPlacement)
                throw ScriptError(where +
                                  ": ads.ready must be true, false or an object of placement names to true or false");
        } else if (k == "result") {
            AdResult r;
            if (!v.is_string() || !parseAdResult(v.get<std::string>(), &r))
                throw ScriptError(where + ": ads.result must be finished, skipped or failed");
        } else {
            throw ScriptError(where + ": unknown key 'ads." + k + "'");
        }
    }
}

// Throws at the first thing wrong in a step, with where naming the script and the step. runStep()
// indexes into the step without checks, so a key it newly reads needs its check here. Whether an
// object matches is left to the run, since only the live scene can tell.
static void checkStep(const json& s, const std::string& where) {
    if (!s.is_object()) throw ScriptError(where + ": a step is a JSON object");
    bool hasAt = s.contains("at"), hasFrame = s.contains("frame");
    if (hasAt == hasFrame) throw ScriptError(where + ": a step needs exactly one of 'at' or 'frame'");
    if (hasAt && (!s["at"].is_number() || s["at"].get<double>() < 0))
        throw ScriptError(where + ": 'at' is seconds, 0 or more");
    if (hasFrame && (!s["frame"].is_number_integer() || s["frame"].get<int64_t>() < 0))
        throw ScriptError(where + ": 'frame' is a frame number, 0 or more");
    // {"at": 1, "axis": "x", "value": 0.5} counts one action beside two extras and passes; "tap"
    // beside "hold" counts two and is refused.
    int actions = 0;
    for (auto& [k, v] : s.items()) {
        if (kActions.count(k))
            ++actions;
        else if (!kExtras.count(k))
            throw ScriptError(where + ": unknown key '" + k + "'");
    }
    if (actions != 1)
        throw ScriptError(where + ": a step does exactly one thing (" + std::to_string(actions) + " given)");
    auto str = [&](const char* k) {
        if (!s[k].is_string() || s[k].get<std::string>().empty())
            throw ScriptError(where + ": '" + k + "' names a button");
    };
    if (s.contains("hold")) str("hold");
    if (s.contains("release")) str("release");
    if (s.contains("tap")) str("tap");
    if (s.contains("axis")) {
        str("axis");
        if (!s.contains("value") || !s["value"].is_number())
            throw ScriptError(where + ": 'axis' needs a number 'value'");
    }
    if (s.contains("key")) {
        str("key");
        if (canonicalKeyName(s["key"].get<std::string>()).empty())
            throw ScriptError(where + ": no key is called '" + s["key"].get<std::string>() + "'");
    }
    if (s.contains("down") && !s["down"].is_boolean()) throw ScriptError(where + ": 'down' must be true or false");
    if (s.contains("call")) {
        const json& c = s["call"];
        if (!isSelector(c) || !c.contains("component") || !c.contains("op") || !c["component"].is_string() ||
            !c["op"].is_string())
            throw ScriptError(where + ": 'call' needs an object (ref, name or tag), 'component' and 'op'");
        // Looked up while loading, so component types must be registered before a script that
        // calls or sets them is read.
        const TypeInfo* t = TypeRegistry::instance().find(c["component"].get<std::string>());
        if (!t) throw ScriptError(where + ": unknown component type '" + c["component"].get<std::string>() + "'");
        if (!t->findOp(c["op"].get<std::string>()))
            throw ScriptError(where + ": " + t->name + " has no operation '" + c["op"].get<std::string>() + "'");
    }
    if (s.contains("click") && !isSelector(s["click"]))
        throw ScriptError(where + ": 'click' needs an object (ref, name or tag)");
    if (s.contains("teleport")) {
        const json& t = s["teleport"];
        if (!isSelector(t) || !t.contains("position") || !isNumbers(t["position"], 3))
            throw ScriptError(where + ": 'teleport' needs an object (ref, name or tag) and a 'position' [x, y, z]");
        if (t.contains("rotation") && !isNumbers(t["rotation"], 3))
            throw ScriptError(where + ": a teleport's 'rotation' is Euler degrees [x, y, z]");
    }
    if (s.contains("set")) {
        const json& t = s["set"];
        if (!isSelector(t)) throw ScriptError(where + ": 'set' needs an object (ref, name or tag)");
        bool active = t.contains("active"), field = t.contains("component") || t.contains("field");
        if (active == field)
            throw ScriptError(where + ": 'set' writes either 'active' or a 'component' 'field' 'value'");
        if (active && !t["active"].is_boolean()) throw ScriptError(where + ": 'active' must be true or false");
        if (field) {
            if (!t.contains("component") || !t.contains("field") || !t.contains("value") ||
                !t["component"].is_string() || !t["field"].is_string())
                throw ScriptError(where + ": 'set' of a field needs 'component', 'field' and 'value'");
            const TypeInfo* ti = TypeRegistry::instance().find(t["component"].get<std::string>());
            if (!ti) throw ScriptError(where + ": unknown component type '" + t["component"].get<std::string>() + "'");
            if (!ti->findField(t["field"].get<std::string>()))
                throw ScriptError(where + ": " + ti->name + " has no field '" + t["field"].get<std::string>() + "'");
        }
    }
    if (s.contains("ads")) checkAds(s["ads"], where);
    if (s.contains("snapshot") && (!s["snapshot"].is_string() || s["snapshot"].get<std::string>().empty()))
        throw ScriptError(where + ": 'snapshot' is a name");
    if (s.contains("quit") && !s["quit"].is_boolean()) throw ScriptError(where + ": 'quit' must be true");
    if (s.contains("pointer")) {
        const json& p = s["pointer"];
        if (!isNumbers(p, 2)) throw ScriptError(where + ": 'pointer' is a screen position [x, y]");
    }
    if (s.contains("screen")) {
        const json& p = s["screen"];
        // Written as a negated range so that a NaN, which fails both comparisons, is refused as
        // well.
        if (!isNumbers(p, 2) || !(p[0].get<double>() >= 1 && p[0].get<double>() <= 65536) ||
            !(p[1].get<double>() >= 1 && p[1].get<double>() <= 65536))
            throw ScriptError(where + ": 'screen' is the window's size [width, height], 1 to 65536 points each");
    }
    if (s.contains("touches")) {
        const json& t = s["touches"];
        bool ok = t.is_array();
        // A value that is no list is swapped for an empty one, so the loop does not look into it;
        // ok stays false and the step is refused below.
        for (const json& f : ok ? t : json::array())
            ok = ok && f.is_object() && f.contains("id") && f["id"].is_number_integer() && f.contains("position") &&
                isNumbers(f["position"], 2) && (!f.contains("began") || f["began"].is_boolean()) &&
                (!f.contains("ended") || f["ended"].is_boolean());
        if (!ok)
            throw ScriptError(
                where +
                ": 'touches' lists fingers: {\"id\": N, \"position\": [x, y], \"began\": bool, \"ended\": bool}");
    }
    if (s.contains("releaseAll") && !s["releaseAll"].is_boolean())
        throw ScriptError(where + ": 'releaseAll' must be true");
    if (s.contains("glyph")) {
        str("glyph");
        if (!s.contains("value") || !s["value"].is_string())
            throw ScriptError(where + ": 'glyph' needs the text 'value' the player presses for it");
    }
    if (s.contains("controller") && !s["controller"].is_boolean())
        throw ScriptError(where + ": 'controller' must be true or false");
    if (s.contains("captureKey")) str("captureKey");
    // runStep() casts this number straight to ControllerButton, so the bounds here must follow the
    // enum if it changes.
    if (s.contains("capturePad") &&
        (!s["capturePad"].is_number_integer() || s["capturePad"].get<int64_t>() < 0 ||
         s["capturePad"].get<int64_t>() > static_cast<int64_t>(ControllerButton::Other)))
        throw ScriptError(where + ": 'capturePad' is a controller button's number, 0 (A) to " +
                          std::to_string(static_cast<int>(ControllerButton::Other)));
    if (s.contains("cancelCapture") && !s["cancelCapture"].is_boolean())
        throw ScriptError(where + ": 'cancelCapture' must be true");
}

// Builds the whole script or throws; no half-read one gets out. Unknown keys are errors, so a
// misspelt one cannot pass unnoticed. The label, a path when called from fromFile(), opens the
// error messages.
Script Script::fromJson(const json& doc, const std::string& label) {
    Script script;
    Impl& m = *script.m_impl;
    m.label = label;
    if (!doc.is_object()) throw ScriptError(label + ": a script is one JSON object");
    // Checked before the dump() calls below, which recurse once per level of nesting.
    if (jsonDeeperThan(doc))
        throw ScriptError(label + ": arrays and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep");
    for (auto& [k, v] : doc.items()) {
        if (k == "profile") {
            if (!v.is_object()) throw ScriptError(label + ": 'profile' maps keys to whole numbers");
            // prepare() stores these as int32_t, so 2147483647 passes and 2147483648 is refused
            // rather than cut short.
            for (auto& [pk, pv] : v.items())
                if (!pv.is_number_integer() || pv.get<int64_t>() < INT32_MIN || pv.get<int64_t>() > INT32_MAX)
                    throw ScriptError(label + ": profile key '" + pk + "' needs a 32-bit whole number");
            m.profile = v;
        } else if (k == "ads") {
            checkAds(v, label);
            m.ads = v;
        } else if (k == "frameTimes") {
            if (!v.is_array()) throw ScriptError(label + ": 'frameTimes' lists each frame's time in seconds");
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number() || !(v[i].get<double>() > 0) || v[i].get<double>() > 1)
                    throw ScriptError(label + ": frame time " + std::to_string(i) +
                                      " is not a number of seconds above 0, up to 1");
                m.frameTimes.push_back(v[i].get<float>());
            }
        } else if (k == "seed") {
            // The parser holds whole numbers without a minus sign as unsigned, so -1 and 2.0 both
            // fail this test.
            if (!v.is_number_unsigned()) throw ScriptError(label + ": 'seed' is a whole number, 0 or more");
            m.seed = v.get<uint64_t>();
        } else if (k == "windowed") {
            if (!v.is_boolean()) throw ScriptError(label + ": 'windowed' must be true or false");
            m.windowed = v.get<bool>();
        } else if (k == "mobile") {
            if (!v.is_boolean()) throw ScriptError(label + ": 'mobile' must be true or false");
            m.mobile = v.get<bool>();
        } else if (k == "settings") {
            // The player's settings file as it was: a wrong value is the script's fault here, not
            // something to put right quietly.
            if (!v.is_object()) throw ScriptError(label + ": 'settings' is an object, as in the settings file");
            std::string warnings;
            m.settings = SettingsFile::fromJson(v.dump(), warnings);
            if (!warnings.empty()) throw ScriptError(label + ": settings: " + warnings);
        } else if (k == "bindings") {
            if (!v.is_object()) throw ScriptError(label + ": 'bindings' is an object, as in the bindings file");
            // Read as the bindings file is: a name no key has is left out with a warning.
            m.bindings = BindingsFile::parse(v.dump(), label + " (bindings)");
        } else if (k == "steps") {
            if (!v.is_array()) throw ScriptError(label + ": 'steps' must be a list");
            for (size_t i = 0; i < v.size(); ++i) checkStep(v[i], label + ": step " + std::to_string(i));
            m.steps.assign(v.begin(), v.end());
            // Keys are driven under the name the window gives them, however the script spells it.
            for (json& step : m.steps)
                if (step.contains("key")) step["key"] = canonicalKeyName(step["key"].get<std::string>());
        } else {
            throw ScriptError(label + ": unknown key '" + k + "'");
        }
    }
    m.done.assign(m.steps.size(), false);
    for (const json& step : m.steps) {
        Due d;
        d.atTime = step.contains("at");
        if (d.atTime)
            d.at = step["at"].get<double>();
        else
            d.frame = step["frame"].get<uint64_t>();
        m.due.push_back(d);
    }
    return script;
}

// Turns a file that cannot be opened or parsed into the same ScriptError as a bad script, so a
// caller can handle them alike.
Script Script::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::string why;
    std::optional<json> doc = parseJsonText(text, &why);
    if (!doc) throw ScriptError(path + ": not valid JSON: " + why);
    return fromJson(*doc, path);
}

// Serves prepare() and an 'ads' step in mid-run. A boolean 'ready' is passed on without a
// placement, an object sets only the placements it names; a missing key leaves that part of the
// service as it was.
static void applyAds(Engine& engine, const json& a) {
    if (a.contains("ready")) {
        const json& ready = a["ready"];
        if (ready.is_boolean())
            engine.ads().setReady(ready.get<bool>());
        else
            for (auto& [name, v] : ready.items()) engine.ads().setReady(name, v.get<bool>());
    }
    if (a.contains("result")) {
        AdResult r;
        parseAdResult(a["result"].get<std::string>(), &r);
        engine.ads().setResult(r);
        engine.ads().setInteractive(false);  // the script answers for the service
    }
}

// Writes only what the script gave: profile keys are set one by one in the store, while settings
// and bindings are replaced whole and then announced with changed(). The seed, window mode and
// frame times are not applied here; callers fetch them through the getters below.
void Script::prepare(Engine& engine) const {
    for (auto& [k, v] : m_impl->profile.items()) engine.store().setInt(k, static_cast<int32_t>(v.get<int64_t>()));
    applyAds(engine, m_impl->ads);
    if (m_impl->mobile) engine.input().setMobile(*m_impl->mobile);
    if (m_impl->settings) {
        engine.userSettings().values() = *m_impl->settings;
        engine.userSettings().changed();
    }
    if (m_impl->bindings) {
        engine.bindings().values() = *m_impl->bindings;
        engine.bindings().changed();
    }
}

// Finds the object a selector means, or null when there is no scene or no match. 'ref' beats
// 'name', which beats 'tag'. By name, an active object wins over an inactive one listed earlier:
// with a switched-off 'Door' first and an active 'Door' second, the second is returned. If no
// active one matches, the first inactive one is, so a step can switch it on.
GameObject* selectObject(Engine& engine, const json& sel) {
    Scene* scene = engine.scene();
    if (!scene) return nullptr;
    if (sel.contains("ref")) return scene->findById(sel["ref"].get<std::string>());
    bool byName = sel.contains("name");
    std::string want = byName ? sel["name"].get<std::string>() : sel["tag"].get<std::string>();
    GameObject* inactive = nullptr;
    if (!byName)
        if (GameObject* o = scene->findWithTag(want)) return o;
    for (GameObject* o : scene->objects()) {
        if (o->isDestroyed() || (byName ? o->name() != want : o->tag() != want)) continue;
        if (o->activeInHierarchy()) return o;
        if (!inactive) inactive = o;
    }
    return inactive;
}

// Tries the actions in turn and returns at the one the step holds. Input, ads, snapshots and quits
// come first as they need no object; the rest share one lookup below. Trouble with finding a
// target is logged under where and the step dropped, so the run goes on.
static void runStep(Engine& engine, const json& s, const std::string& where,
                    const std::function<void(const std::string&)>& onSnapshot, bool& quit) {
    Input& in = engine.input();
    if (s.contains("hold")) return in.setButton(s["hold"], true);
    if (s.contains("release")) return in.setButton(s["release"], false);
    if (s.contains("tap")) return in.tapButton(s["tap"]);
    if (s.contains("axis")) return in.setAxis(s["axis"], s["value"].get<float>());
    if (s.contains("key")) {
        if (s.contains("down"))
            in.setKey(s["key"], s["down"].get<bool>());
        else
            in.tapKey(s["key"]);
        return;
    }
    if (s.contains("screen")) return in.setScreenSize({s["screen"][0].get<float>(), s["screen"][1].get<float>()});
    if (s.contains("pointer")) {
        // A pointer step without 'down' reports the pointer as up, so a drag must repeat 'down' in
        // each step.
        bool down = s.value("down", false);
        in.setPointer({s["pointer"][0].get<float>(), s["pointer"][1].get<float>()}, down);
        return;
    }
    if (s.contains("touches")) {
        std::vector<Touch> touches;
        for (const json& f : s["touches"])
            touches.push_back(Touch{static_cast<int>(f["id"].get<int64_t>()),
                                    {f["position"][0].get<float>(), f["position"][1].get<float>()},
                                    f.value("began", false),
                                    f.value("ended", false)});
        return in.setTouches(std::move(touches));
    }
    if (s.contains("releaseAll")) {
        if (s["releaseAll"].get<bool>()) in.releaseAll();
        return;
    }
    if (s.contains("glyph")) return in.setGlyph(s["glyph"], s["value"]);
    if (s.contains("controller")) return in.setUsingController(s["controller"].get<bool>());
    if (s.contains("captureKey")) return in.captureKey(s["captureKey"]);
    if (s.contains("capturePad")) return in.capturePad(static_cast<ControllerButton>(s["capturePad"].get<int>()));
    if (s.contains("cancelCapture")) {
        if (s["cancelCapture"].get<bool>()) in.cancelCapture();
        return;
    }
    if (s.contains("ads")) return applyAds(engine, s["ads"]);
    if (s.contains("snapshot")) return onSnapshot(s["snapshot"].get<std::string>());
    if (s.contains("quit")) {
        // Only raises the flag: runDue() stops on it, and the headless run() then tells the engine
        // to quit.
        if (s["quit"].get<bool>()) quit = true;
        return;
    }
    // checkStep() let through exactly one action, so with the others ruled out the last case must
    // be 'set'.
    const json& sel = s.contains("call") ? s["call"]
        : s.contains("click")            ? s["click"]
        : s.contains("teleport")         ? s["teleport"]
                                         : s["set"];
    GameObject* o = selectObject(engine, sel);
    if (!o) {
        logging::error(where + ": no object matches " + jsonExcerpt(sel));
        return;
    }
    if (s.contains("call")) {
        Component* c = o->getComponentByTypeName(sel["component"]);
        // Null for a missing component as well as a missing operation, so one test covers both.
        const OpInfo* op = c ? c->typeInfo().findOp(sel["op"]) : nullptr;
        if (!op) {
            logging::error(where + ": " + o->path() + " has no " + sel["component"].get<std::string>());
            return;
        }
        // An operation given no 'arg' receives a null json value.
        json arg = sel.contains("arg") ? sel["arg"] : json();
        o->scene().guarded(*c, op->name.c_str(), [&] { op->call(*c, arg); });
        return;
    }
    if (s.contains("click")) {
        Button* b = o->getComponent<Button>();
        if (!b) {
            logging::error(where + ": " + o->path() + " has no Button");
            return;
        }
        // A button that takes no input is not clicked even by a script. That is a warning rather
        // than an error, since the object and its Button were both found.
        if (!b->acceptsInput()) {
            logging::warning(where + ": " + o->path() + " does not take input; the click does nothing");
            return;
        }
        o->scene().guarded(*b, "click", [&] { b->click(); });
        return;
    }
    if (s.contains("teleport")) {
        const json& p = sel["position"];
        o->transform().setPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        if (sel.contains("rotation")) {
            const json& r = sel["rotation"];
            o->transform().setRotation(Quat::euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
        }
        return;
    }
    if (sel.contains("active")) return o->setActive(sel["active"].get<bool>());
    Component* c = o->getComponentByTypeName(sel["component"]);
    if (!c) {
        logging::error(where + ": " + o->path() + " has no " + sel["component"].get<std::string>());
        return;
    }
    const FieldInfo* f = c->typeInfo().findField(sel["field"]);
    // Ids inside the value are looked up in the scene that holds the object, at the moment the
    // step runs.
    LiveResolver res(o->scene());
    try {
        f->load(*c, sel["value"], res);
    } catch (const FieldError& e) {
        // FieldError carries its text in message; the next handler takes standard exceptions, such
        // as json's own for a wrong type, so a bad value does not end the run.
        logging::error(where + ": " + c->describe() + "." + f->name + ": " + e.message);
    } catch (const std::exception& e) {
        logging::error(where + ": " + c->describe() + "." + f->name + ": " + e.what());
    }
}

// Runs each due step once, in list order. frame is the number of the frame about to begin and
// frameStartTime its game time; a step whose moment has already passed runs at the next call, as
// both tests are 'at or after'.
void Script::runDue(Engine& engine, uint64_t frame, double frameStartTime,
                    const std::function<void(const std::string&)>& onSnapshot) {
    Impl& m = *m_impl;
    while (m.firstPending < m.steps.size() && m.done[m.firstPending]) ++m.firstPending;
    // Goes through the whole rest of the list, since steps need not be sorted by time: with steps
    // due at frames 10, 2 and 5, frame 2 runs the second and firstPending stays at 0 until the
    // first has run.
    for (size_t i = m.firstPending; i < m.steps.size(); ++i) {
        if (m.done[i]) continue;
        const Due& d = m.due[i];
        // The 1e-9 forgives rounding in the clock: a start time of 0.4999999999 meets a step at
        // 0.5. Frame numbers are whole and need no slack.
        bool due = d.atTime ? frameStartTime + 1e-9 >= d.at : frame >= d.frame;
        if (!due) continue;
        // Marked before it runs, so a step that fails is not tried again on the next frame.
        m.done[i] = true;
        if (m.onStep) m.onStep(m.steps[i], frame);
        runStep(engine, m.steps[i], m.label + ": step " + std::to_string(i), onSnapshot, m_quit);
        // Due steps after a quit stay undone, so finished() can be false after one; callers ask
        // quitRequested() as well.
        if (m_quit) return;
    }
}

void Script::setOnStep(std::function<void(const json&, uint64_t)> onStep) { m_impl->onStep = std::move(onStep); }
const std::vector<float>& Script::frameTimes() const { return m_impl->frameTimes; }
std::optional<uint64_t> Script::seed() const { return m_impl->seed; }
bool Script::windowed() const { return m_impl->windowed; }
const json& Script::adsAnswers() const { return m_impl->ads; }

// Starts at firstPending because the steps before it have run. A script with no steps is finished
// at once, so a headless run of it without limits ends before its first frame.
bool Script::finished() const {
    for (size_t i = m_impl->firstPending; i < m_impl->done.size(); ++i)
        if (!m_impl->done[i]) return false;
    return true;
}

}  // namespace miasto
