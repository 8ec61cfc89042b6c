// The state of a run as one JSON document: the scene's objects with every field a scene file can
// set, the profile, the log, the services, the sounds.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace miasto {

class Engine;
class Scene;

nlohmann::json dumpState(Engine& engine);
nlohmann::json dumpObjects(Scene& scene);

}  // namespace miasto
