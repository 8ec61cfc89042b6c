// Any bytes as a scene file: the loader either builds a scene or refuses with its own error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "registry/AllComponents.h"

using namespace miasto;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::setConsoleEnabled(false);
    registerAllComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    logging::clearCaptured();
    std::string why;
    auto doc = parseJsonText(std::string(reinterpret_cast<const char*>(data), size), &why);
    if (!doc) return 0;
    Time time;
    // A lower object limit than the game's keeps each run quick; the counting is the same.
    SceneLoadLimits limits;
    limits.maxObjects = 20000;
    try {
        auto scene = loadSceneJson(*doc, "fuzz.json", Services{}, &time, limits);
    } catch (const SceneLoadError&) {}
    return 0;
}
