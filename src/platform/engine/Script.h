// A headless run's script: profile values written before the first scene, how the stand-in ads
// service answers, and timed steps that drive input and operations the way a player would.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace miasto {

class Engine;
class GameObject;

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

class Script {
public:
    // Checks every step's shape; throws ScriptError naming the file and the step.
    static Script fromFile(const std::string& path);
    static Script fromJson(const nlohmann::json& doc, const std::string& label);
    Script();
    ~Script();
    Script(Script&&) noexcept;
    Script& operator=(Script&&) noexcept;

    // Before the first scene: profile and ads answers; for a recorded session also the player's
    // settings and key bindings as they were, and whether it ran as on a phone.
    void prepare(Engine& engine) const;
    // Runs the steps due at the start of this frame, in file order; a snapshot step calls back.
    void runDue(Engine& engine, uint64_t frame, double frameStartTime,
                const std::function<void(const std::string&)>& onSnapshot);
    bool finished() const;
    bool quitRequested() const { return m_quit; }
    // Told of each step as it runs, with the frame it runs at (a recorder copies them).
    void setOnStep(std::function<void(const nlohmann::json& step, uint64_t frame)> onStep);

    // What a recorded session carries besides its steps: each frame's time, the seed it ran with,
    // and whether it ran in a window (where the ads service waits for the player). Its window's
    // size is a step ("screen"), as the window may change it.
    const std::vector<float>& frameTimes() const;
    std::optional<uint64_t> seed() const;
    bool windowed() const;
    const nlohmann::json& adsAnswers() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_quit = false;
};

// Finds an object by {"ref": id} | {"name": n} | {"tag": t}: the first match, active objects first.
GameObject* selectObject(Engine& engine, const nlohmann::json& selector);

}  // namespace miasto
