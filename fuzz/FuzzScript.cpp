// Any bytes as a script: refused with a ScriptError, or run for a few frames on a small scene with
// a car and the player, where every step it accepted must run without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Script.h"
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
    Script script;
    try {
        script = Script::fromJson(*doc, "fuzz.json");
    } catch (const ScriptError&) {
        return 0;
    }
    EngineOptions options;
    options.scenesDir = MIASTO_SOURCE_DIR "/tests/scenes/vehicles";
    Engine engine(options);
    script.prepare(engine);
    engine.start("Car");
    FrameLimits limits;
    limits.frames = 20;
    runHeadless(engine, &script, limits, 1.0f / 60.0f, false);
    return 0;
}
