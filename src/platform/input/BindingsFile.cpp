/*
 * Reads and writes the player's key, controller, axis and fullscreen bindings as JSON. parse
 * starts from the defaults and lets Reader replace one section at a time, so a section that is
 * absent or has the wrong shape keeps its default. load records the path that save needs, then
 * fills m_values from the file or the defaults, and m_error holds the last failure for the caller.
 * asJson and Reader::read share their entry names and must change together. The free functions at
 * the end wrap the class for one-off use.
 */
#include "platform/input/BindingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/input/KeyNames.h"

namespace miasto {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

json asJson(const InputBindings& b) {
    json keys = json::object();
    for (const auto& [key, button] : b.keyButtons) keys[key] = button;
    json buttons = json::object();
    for (const auto& [pad, button] : b.controllerButtons) buttons[BindingsFile::padName(pad)] = button;
    json axes = json::array();
    // A side without a key is written as an empty text, which readAxes accepts back.
    for (const KeyAxis& a : b.keyAxes)
        axes.push_back({{"axis", a.axis}, {"negative", a.negativeKey}, {"positive", a.positiveKey}});
    return {{"keys", keys}, {"buttons", buttons}, {"axes", axes}, {"fullscreen", b.fullscreenKey}};
}

// Collects the file's problems so each unknown name is reported once.
class Reader {
public:
    explicit Reader(std::string label) : m_label(std::move(label)) {}

    void warn(const std::string& text) { logging::warning("bindings in " + m_label + ": " + text); }

    std::string key(const std::string& name, const char* where) {
        if (name.empty()) return "";
        std::string k = canonicalKeyName(name);
        // insert tells whether the name is new, so a name used in several sections is warned about
        // once, with the place where it was first met.
        if (k.empty() && m_unknownKeys.insert(name).second)
            warn("no key is called '" + name + "' (" + where + "); it is left out");
        return k;
    }

    // Writes *out only when it returns true, so callers must test the result before using it.
    bool pad(const std::string& name, ControllerButton* out) {
        const std::optional<ControllerButton> b = controllerButtonFromName(name);
        if (!b) {
            if (m_unknownPads.insert(name).second)
                warn("no controller button is called '" + name + "'; it is left out");
            return false;
        }
        *out = *b;
        return true;
    }

    void read(const json& doc, InputBindings& b) {
        if (!doc.is_object()) {
            warn("the file holds one JSON object; using the default bindings");
            return;
        }
        // A well-formed section replaces its defaults as a whole: {"keys": {"e": "Auto"}} leaves
        // one key bound, while controller buttons, axes and the fullscreen key stay at their
        // defaults.
        for (auto& [k, v] : doc.items()) {
            if (k == "keys")
                readKeys(v, b);
            else if (k == "buttons")
                readPads(v, b);
            else if (k == "axes")
                readAxes(v, b);
            else if (k == "fullscreen")
                readFullscreen(v, b);
            else
                warn("unknown entry '" + k + "' is ignored");
        }
    }

private:
    void readKeys(const json& v, InputBindings& b) {
        if (!v.is_object()) {
            warn("'keys' maps key names to buttons; keeping the default keys");
            return;
        }
        // Built aside and moved in at the end, so no default key survives beside the file's own.
        // Spellings with the same canonical name share one entry, and the last one read wins.
        std::map<std::string, std::string> keys;
        for (auto& [name, button] : v.items()) {
            if (!button.is_string()) {
                warn("key '" + name + "' needs a button name; it is left out");
                continue;
            }
            std::string k = key(name, "keys");
            if (!k.empty()) keys[k] = button.get<std::string>();
        }
        b.keyButtons = std::move(keys);
    }

    void readPads(const json& v, InputBindings& b) {
        if (!v.is_object()) {
            warn("'buttons' maps controller buttons to buttons; keeping the default controller buttons");
            return;
        }
        std::map<ControllerButton, std::string> pads;
        for (auto& [name, button] : v.items()) {
            ControllerButton p;
            if (!button.is_string()) {
                warn("controller button '" + name + "' needs a button name; it is left out");
                continue;
            }
            if (pad(name, &p)) pads[p] = button.get<std::string>();
        }
        // An empty object is valid too and unbinds the whole controller.
        b.controllerButtons = std::move(pads);
    }

    void readAxes(const json& v, InputBindings& b) {
        if (!v.is_array()) {
            warn("'axes' is a list of {axis, negative, positive}; keeping the default axes");
            return;
        }
        std::vector<KeyAxis> axes;
        for (const json& a : v) {
            // Tests that the entry is an object before looking inside, so a number or text in the
            // list gets the warning below.
            auto text = [&](const char* k) { return a.is_object() && a.contains(k) && a[k].is_string(); };
            if (!text("axis") || !text("negative") || !text("positive")) {
                warn("an axis needs 'axis', 'negative' and 'positive' names; it is left out");
                continue;
            }
            // "" leaves a side without a key (the controls panel may move one away).
            const std::string negName = a["negative"].get<std::string>(), posName = a["positive"].get<std::string>();
            std::string neg = key(negName, "axes"), pos = key(posName, "axes");
            // An empty result for a non-empty name means an unknown key, which key() has handled,
            // and drops the whole axis. An empty negative with "w" as positive is kept; two empty
            // sides are dropped without a warning.
            if (neg.empty() != negName.empty() || pos.empty() != posName.empty() || (neg.empty() && pos.empty()))
                continue;
            axes.push_back({a["axis"].get<std::string>(), neg, pos});
        }
        b.keyAxes = std::move(axes);
    }

    void readFullscreen(const json& v, InputBindings& b) {
        if (!v.is_string()) {
            warn("'fullscreen' names a key; keeping " + b.fullscreenKey);
            return;
        }
        if (v.get<std::string>().empty()) {
            b.fullscreenKey.clear();  // no key switches fullscreen
            return;
        }
        std::string k = key(v.get<std::string>(), "fullscreen");
        // An unknown name keeps the previous key, unlike the empty text above, which removes it.
        if (!k.empty()) b.fullscreenKey = k;
    }

    std::string m_label;
    std::set<std::string> m_unknownKeys, m_unknownPads;
};

}  // namespace

std::string BindingsFile::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CONFIG_HOME counts as unset. HOME=/h alone gives
    // /h/.config/miasto/bindings.json; with neither variable the path starts at the current
    // folder.
    fs::path base = (xdg && *xdg) ? fs::path(xdg) : fs::path(home ? home : ".") / ".config";
    return (base / "miasto" / "bindings.json").string();
}

InputBindings BindingsFile::defaults() {
    InputBindings b = InputBindings::defaults();
    // emplace leaves an existing binding of the same key alone, so these two lines only fill gaps.
    b.keyButtons.emplace("escape", "Pause");
    b.controllerButtons.emplace(ControllerButton::Start, "Pause");
    return b;
}

std::string BindingsFile::padName(ControllerButton b) { return std::string(controllerButtonName(b)); }

std::optional<ControllerButton> BindingsFile::padFromName(const std::string& name) {
    return controllerButtonFromName(name);
}

std::string BindingsFile::toJson(const InputBindings& b) { return asJson(b).dump(2) + "\n"; }

InputBindings BindingsFile::parse(const std::string& text, const std::string& label, bool* broken) {
    InputBindings b = defaults();
    std::string why;
    std::optional<json> doc = parseJsonText(text, &why);
    // Broken means that no document came out of the text; valid JSON of the wrong shape, such as
    // [], gives the defaults with broken false.
    if (broken) *broken = !doc;
    if (!doc) {
        logging::warning("bindings in " + label + " cannot be read (" + why + "); using the default bindings");
        return b;
    }
    Reader(label).read(*doc, b);
    return b;
}

bool BindingsFile::load(const std::string& path) {
    m_path = path;
    m_error.clear();
    // Counted before the outcome is known, so falling back to the defaults is a change as well.
    changed();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        m_values = defaults();
        save();
        m_error.clear();  // a first run that cannot write the file plays on with the defaults
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_values = defaults();
        m_error = "bindings in " + path + " cannot be read; using the default bindings";
        logging::warning(m_error);
        return false;
    }
    bool broken = false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    m_values = parse(buffer.str(), path, &broken);
    if (broken) {
        m_error = "bindings in " + path +
            " cannot be read; the default keys are used, and the file is kept until the controls are saved";
        return false;
    }
    return true;
}

bool BindingsFile::save() {
    // The path is set by load alone; before that there is nowhere to write, and error() stays as
    // it was.
    if (m_path.empty()) return false;
    const std::string failed = writeFileAtomically(m_path, toJson(m_values));
    if (!failed.empty()) {
        m_error = "the bindings cannot be written to " + failed;
        logging::warning(m_error);
        return false;
    }
    m_error.clear();
    return true;
}

std::string bindingsPath() { return BindingsFile::defaultPath(); }

InputBindings loadBindings(const std::string& path) {
    BindingsFile f;
    // The result can be ignored because values() holds usable bindings either way. When the file
    // is missing, this call also tries to write it.
    f.load(path);
    return f.values();
}

InputBindings parseBindings(const std::string& text, const std::string& label) {
    return BindingsFile::parse(text, label);
}

}  // namespace miasto
