/*
 * Locates the key bindings file and converts between its JSON and InputBindings. Loading starts
 * from the built-in defaults: with no file they are written out as a starting point, and with one
 * its sections replace the matching defaults. An unreadable file is logged and the defaults stay
 * in force.
 */
#include "BindingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace miasto {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string bindingsPath() {
    // An empty XDG_CONFIG_HOME counts as unset. HOME=/home/me then gives
    // /home/me/.config/miasto/bindings.json, and without HOME the path is relative to the working
    // directory.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = (xdg && *xdg) ? fs::path(xdg) : fs::path(home ? home : ".") / ".config";
    return (base / "miasto" / "bindings.json").string();
}

static json toJson(const InputBindings& b) {
    json keys = json::object();
    for (const auto& [key, button] : b.keyButtons) keys[key] = button;
    json axes = json::array();
    for (const KeyAxis& a : b.keyAxes) axes.push_back({{"axis", a.axis}, {"negative", a.negativeKey}, {"positive", a.positiveKey}});
    return {{"keys", keys}, {"axes", axes}};
}

InputBindings loadBindings(const std::string& path) {
    InputBindings b = InputBindings::defaults();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        fs::create_directories(fs::path(path).parent_path(), ec);
        std::ofstream out(path);
        if (out) out << toJson(b).dump(2) << "\n";
        return b;
    }
    try {
        std::ifstream in(path);
        json doc = json::parse(in);
        // Filling a copy keeps b whole: a wrong type halfway through throws, and the catch still
        // returns complete defaults.
        InputBindings loaded = b;
        if (doc.contains("keys")) {
            // A section that is present replaces its defaults entirely, so an empty "keys" object
            // leaves no key buttons while the axes stay.
            loaded.keyButtons.clear();
            for (auto& [key, button] : doc.at("keys").items()) loaded.keyButtons[key] = button.get<std::string>();
        }
        if (doc.contains("axes")) {
            loaded.keyAxes.clear();
            for (const json& a : doc.at("axes"))
                loaded.keyAxes.push_back({a.at("axis").get<std::string>(), a.at("negative").get<std::string>(),
                                          a.at("positive").get<std::string>()});
        }
        return loaded;
    } catch (const std::exception& e) {
        logging::warning("bindings in " + path + " cannot be read (" + e.what() + "); using the default keys");
        return b;
    }
}

}  // namespace miasto
