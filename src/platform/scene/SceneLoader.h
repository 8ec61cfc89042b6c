// Reads a scene file into a Scene that has not begun. Every error names the file, the object, the
// component and the field; a broken file loads nothing.
//
// Besides plain objects, an entry can place a copy of a template written in the same file:
//   { "id": "car1", "instance": "hoverCar", "position": [4, 0, 2],
//     "overrides": { "doorL": { "CharacterEnterCar": { "Autodziala": 0 } }, "": { "active": true } } }
// The copy's objects get ids "car1/<id in the template>" (the root gets "car1"); references inside
// the template point inside the copy. Override keys are template ids ("" for the root) and hold
// object keys (name, tag, layer, active, position, rotation, scale) or component types with fields.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

#include "platform/scene/Scene.h"

namespace miasto {

class SceneLoadError : public std::runtime_error {
public:
    explicit SceneLoadError(const std::string& what) : std::runtime_error(what) {}
};

// Every object a file may build, copies of templates included; past it the file is refused, the
// message naming the template whose instances multiply.
struct SceneLoadLimits {
    size_t maxObjects = 1000000;
};

// Reads the file with a parser made for speed, straight into the scene; files it leaves to the
// general reading (a refusal to word) are read again as loadSceneJson reads them, so both refuse
// the same files with the same messages.
std::unique_ptr<Scene> loadSceneFile(const std::string& path, Services services, Time* time);

// How this thread's last loadSceneFile read its file.
enum class SceneReading { Fast, General };
SceneReading lastSceneReading();
std::unique_ptr<Scene> loadSceneJson(const nlohmann::json& doc, const std::string& fileLabel, Services services,
                                     Time* time, SceneLoadLimits limits = {});

}  // namespace miasto
