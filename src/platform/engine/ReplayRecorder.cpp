/*
 * Builds a script document from a running session. begin() fills in the starting state and hooks
 * two sources, the input's observer and the driving script's step callback; both end in add(),
 * which sees that a step carries its frame. frame() adds one time per frame, and finish() ends the
 * listening and detaches from the input, after which save() can write the document out. The order
 * is begin(), then the frames, then finish().
 */
#include "platform/engine/ReplayRecorder.h"

#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Script.h"
#include "platform/input/KeyNames.h"

namespace miasto {

using json = nlohmann::json;

void ReplayRecorder::begin(Engine& engine, Script* driving) {
    m_engine = &engine;
    m_script = json::object();
    m_script["seed"] = engine.options().seed;
    m_script["windowed"] = !engine.options().headless;
    json profile = json::object();
    for (const auto& [key, value] : engine.store().all()) profile[key] = value;
    m_script["profile"] = std::move(profile);
    if (driving && !driving->adsAnswers().empty()) m_script["ads"] = driving->adsAnswers();
    m_script["frameTimes"] = json::array();
    m_script["steps"] = json::array();
    // The observer and the step callback below hold this object's address, so it must stay put and
    // alive while they are set.
    engine.input().setObserver([this](const InputChange& c) { changed(c); });
    if (driving)
        driving->setOnStep([this](const json& step, uint64_t frame) {
            json copy = step;
            // A step keeps one kind of due time, as the script reader demands: one at 1.5 s that
            // ran in frame 90 is written with frame 90 alone.
            copy.erase("at");
            copy["frame"] = frame;
            add(std::move(copy));
        });
}

void ReplayRecorder::add(json step) {
    // Input changes carry no frame of their own; the count of frames already run is the number of
    // the frame about to begin.
    if (!step.contains("frame")) step["frame"] = m_engine->framesRun();
    m_script["steps"].push_back(std::move(step));
}

void ReplayRecorder::changed(const InputChange& c) {
    // Pausing silences this path only; the driving script's steps go straight to add() and are
    // written even then.
    if (m_paused || m_finished) return;
    using Kind = InputChange::Kind;
    switch (c.kind) {
        case Kind::Button: return add({{c.held ? "hold" : "release", c.name}});
        case Kind::TapButton: return add({{"tap", c.name}});
        case Kind::Key:
        case Kind::TapKey:
            // A key no script can name cannot be bound to anything either.
            if (canonicalKeyName(c.name).empty()) return;
            if (c.kind == Kind::TapKey) return add({{"key", c.name}});
            return add({{"key", c.name}, {"down", c.held}});
        case Kind::Axis: return add({{"axis", c.name}, {"value", c.value}});
        case Kind::Pointer: return add({{"pointer", {c.position.x, c.position.y}}, {"down", c.held}});
        case Kind::Touches: {
            json fingers = json::array();
            for (const Touch& t : c.touches)
                fingers.push_back(
                    {{"id", t.id}, {"position", {t.position.x, t.position.y}}, {"began", t.began}, {"ended", t.ended}});
            return add({{"touches", std::move(fingers)}});
        }
        case Kind::ReleaseAll: return add({{"releaseAll", true}});
        case Kind::Glyph: return add({{"glyph", c.name}, {"value", c.text}});
        case Kind::UsingController: return add({{"controller", c.held}});
        case Kind::CaptureKey: return add({{"captureKey", c.name}});
        case Kind::CapturePad: return add({{"capturePad", static_cast<int>(c.value)}});
        case Kind::CancelCapture: return add({{"cancelCapture", true}});
        case Kind::ScreenSize: return add({{"screen", {c.position.x, c.position.y}}});
    }
}

void ReplayRecorder::frame(float dt) {
    if (m_finished) return;
    // No frame time yet means the first frame, so this block runs once.
    if (m_script["frameTimes"].empty()) {
        // As the first frame begins, the window has read the player's files: what of them the
        // game itself reads (the interface's size, the minimap, the bindings the controls show).
        m_script["mobile"] = m_engine->input().mobile();
        m_script["settings"] = json::parse(SettingsFile::toJson(m_engine->userSettings().values()));
        m_script["bindings"] = json::parse(BindingsFile::toJson(m_engine->bindings().values()));
    }
    m_script["frameTimes"].push_back(dt);
}

void ReplayRecorder::finish(Engine& engine) {
    if (m_finished) return;
    const json& steps = m_script["steps"];
    // A quit step the driving script ran was copied as it ran, so only a quit from elsewhere needs
    // a step here.
    const bool quitWritten = !steps.empty() && steps.back().contains("quit");
    if (engine.quitRequested() && !quitWritten) add({{"quit", true}});
    m_finished = true;
    engine.input().setObserver(nullptr);
}

bool ReplayRecorder::save(const std::string& path, std::string* error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << m_script.dump(1) << "\n";
    if (!out) {
        if (error) *error = "cannot write the recording to " + path;
        return false;
    }
    return true;
}

}  // namespace miasto
