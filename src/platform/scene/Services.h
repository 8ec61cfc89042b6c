// What the engine lends the scene's components: the store, input, random numbers, scene
// management and the outside services. Each is reached through its own header.
#pragma once

#include <string>

namespace miasto {

class SettingsStore;
class Input;
class Random;
class SceneManager;
class AdsService;
class GamesService;
class AudioLog;
class UiSystem;
class EventBus;
class PersistentState;
class Notices;
class SettingsFile;
class BindingsFile;

struct Services {
    SettingsStore* store = nullptr;
    Input* input = nullptr;
    Random* random = nullptr;
    SceneManager* scenes = nullptr;
    AdsService* ads = nullptr;
    GamesService* games = nullptr;
    AudioLog* audio = nullptr;
    UiSystem* ui = nullptr;
    EventBus* events = nullptr;
    PersistentState* persistent = nullptr;
    Notices* notices = nullptr;
    SettingsFile* userSettings = nullptr;  // the player's settings for this machine (volumes, window ...)
    BindingsFile* bindings = nullptr;      // the player's keys and controller buttons
};

// Scene management as components see it. A load is applied at the end of the frame.
class SceneManager {
public:
    virtual ~SceneManager() = default;
    virtual const std::string& activeSceneName() const = 0;
    // A plain scene name (letters, digits, '_' and '-'); anything else is refused and logged.
    virtual bool loadScene(const std::string& name) = 0;
    virtual void reloadScene() = 0;
    virtual void quit() = 0;
};

}  // namespace miasto
