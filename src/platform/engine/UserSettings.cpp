/*
 * Converts the settings to JSON text and back, and ties them to one file on disk. load() remembers
 * the path, resets the values to the defaults and only then reads, so save() has somewhere to
 * write only after a load(). fromJson() mends single fields and collects warnings, but throws when
 * the text as a whole is unusable; load() turns that throw into error() and a false result.
 */
#include "platform/engine/UserSettings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace miasto {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The position in names becomes the enum value, so "medium" at index 1 gives
// QualityPreset::Medium. On no match out is left alone, which keeps the caller's default.
template <class E, size_t N> bool parseName(const std::string& s, const std::array<const char*, N>& names, E& out) {
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            out = E(i);
            return true;
        }
    return false;
}

// Both tables must list their names in the order of the enumerators, because they are indexed by
// enum value in one direction and searched in the other.
constexpr std::array<const char*, 2> kWindowModes{"windowed", "fullscreen"};
constexpr std::array<const char*, 4> kQualities{"low", "medium", "high", "automatic"};

}  // namespace

const char* SettingsFile::name(WindowMode m) { return kWindowModes[size_t(m)]; }
const char* SettingsFile::name(QualityPreset q) { return kQualities[size_t(q)]; }

std::string SettingsFile::defaultPath() {
    // An empty XDG_CONFIG_HOME counts as unset. Without HOME as well, the path is relative to the
    // working directory: ./.config/miasto/settings.json.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = (xdg && *xdg) ? fs::path(xdg) : fs::path(home ? home : ".") / ".config";
    return (base / "miasto" / "settings.json").string();
}

std::string SettingsFile::toJson(const UserSettings& s) {
    // fromJson() takes its set of known keys from this output, so a key added here must also be
    // read there or it is dropped without a warning.
    json doc = {{"masterVolume", s.masterVolume},
                {"musicVolume", s.musicVolume},
                {"effectsVolume", s.effectsVolume},
                {"windowMode", name(s.windowMode)},
                {"uiScale", s.uiScale},
                {"quality", name(s.quality)},
                {"renderScale", s.renderScale},
                {"vsync", s.vsync},
                {"minimap", s.minimap}};
    return doc.dump(2) + "\n";
}

UserSettings SettingsFile::fromJson(const std::string& text, std::string& warnings) {
    json doc = json::parse(text);  // a syntax error is the caller's "broken file"
    if (!doc.is_object()) throw std::runtime_error("the file holds no JSON object");
    UserSettings s;
    auto warn = [&](const std::string& key, const std::string& what) { warnings += key + ": " + what + "; "; };
    auto number = [&](const char* key, float& field, float lo, float hi) {
        if (!doc.contains(key)) return;
        const json& v = doc[key];
        if (!v.is_number()) return warn(key, "not a number, the default is used");
        const float f = v.get<float>();
        field = std::clamp(f, lo, hi);
        // Differs only when clamp changed the value: a uiScale of 2 becomes 1.5 and is reported.
        if (field != f)
            warn(key, v.dump() + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi) + ", clamped");
    };
    auto flag = [&](const char* key, bool& field) {
        if (!doc.contains(key)) return;
        if (!doc[key].is_boolean()) return warn(key, "not true or false, the default is used");
        field = doc[key].get<bool>();
    };
    auto choice = [&](const char* key, auto& field, const auto& names) {
        if (!doc.contains(key)) return;
        const json& v = doc[key];
        // The type test comes first because get<std::string>() throws on a non-string, which would
        // reject the whole document instead of this one field.
        if (!v.is_string() || !parseName(v.get<std::string>(), names, field))
            warn(key, v.dump() + " is no known choice, the default is used");
    };
    number("masterVolume", s.masterVolume, 0, 1);
    number("musicVolume", s.musicVolume, 0, 1);
    number("effectsVolume", s.effectsVolume, 0, 1);
    choice("windowMode", s.windowMode, kWindowModes);
    number("uiScale", s.uiScale, 0.75f, 1.5f);
    choice("quality", s.quality, kQualities);
    number("renderScale", s.renderScale, 0.5f, 1);
    flag("vsync", s.vsync);
    flag("minimap", s.minimap);
    static const json known = json::parse(toJson(UserSettings{}));
    for (auto& [key, value] : doc.items())
        if (!known.contains(key)) warn(key, "unknown setting, ignored");
    return s;
}

bool SettingsFile::load(const std::string& path) {
    m_path = path;
    m_error.clear();
    m_values = UserSettings{};
    // One count covers the whole load, whether the file is missing, good or broken.
    changed();
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    // A file that cannot be opened yields empty text, which the parser rejects, so that case ends
    // in the catch below too.
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        std::string warnings;
        m_values = fromJson(ss.str(), warnings);
        if (!warnings.empty()) logging::warning("settings in " + path + ": " + warnings);
        return true;
    } catch (const std::exception& e) {
        m_values = UserSettings{};
        m_error = "settings in " + path + " cannot be read (" + e.what() +
            "); using the defaults, and the file is kept until the settings are saved";
        logging::warning(m_error);
        return false;
    }
}

bool SettingsFile::save() {
    if (m_path.empty()) return false;
    // An empty result means the write succeeded; other text becomes part of the error.
    const std::string failed = writeFileAtomically(m_path, toJson(m_values));
    if (!failed.empty()) {
        m_error = "settings cannot be written to " + failed;
        logging::warning(m_error);
        return false;
    }
    m_error.clear();
    return true;
}

}  // namespace miasto
