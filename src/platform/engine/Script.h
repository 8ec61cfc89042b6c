// A headless run's script: profile values written before the first scene, how the stand-in ads
// service answers, and timed steps that drive input and operations the way a player would.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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

    // Before the first scene: profile and ads answers.
    void prepare(Engine& engine) const;
    // Runs the steps due at the start of this frame, in file order; a snapshot step calls back.
    void runDue(Engine& engine, uint64_t frame, double frameStartTime,
                const std::function<void(const std::string&)>& onSnapshot);
    bool finished() const;
    bool quitRequested() const { return m_quit; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_quit = false;
};

// Finds an object by {"ref": id} | {"name": n} | {"tag": t}: the first match, active objects first.
GameObject* selectObject(Engine& engine, const nlohmann::json& selector);

}  // namespace miasto
