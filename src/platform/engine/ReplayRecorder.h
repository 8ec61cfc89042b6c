// Writes down a windowed session as a script its headless replay runs to the same end: the
// profile it started from, its seed, the player's settings and bindings and whether it ran as on
// a phone, each frame's time, what the player's devices did before each frame (keys, buttons,
// axes, the pointer, fingers, the window's size, the names of the keys shown in prompts), and the
// steps of the script that drove it, each at the frame it ran.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace miasto {

class Engine;
class Script;
struct InputChange;

class ReplayRecorder {
public:
    // Before the first scene: takes the profile as it stands and starts listening to the input.
    // The driving script, if any, is told to report its steps here.
    void begin(Engine& engine, Script* driving);
    // The game's own changes to the input during a frame, and the script's steps (copied as
    // steps), are not the devices': the driver pauses listening around them.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    void frame(float dt);
    // As the run ends: a quit that ended it ends the replay at the same frame.
    void finish(Engine& engine);

    const nlohmann::json& script() const { return m_script; }
    // Writes the script to a file; false with the reason when it cannot.
    bool save(const std::string& path, std::string* error) const;

private:
    void changed(const InputChange& change);
    void add(nlohmann::json step);

    Engine* m_engine = nullptr;
    nlohmann::json m_script;
    bool m_paused = false;
    bool m_finished = false;
};

}  // namespace miasto
