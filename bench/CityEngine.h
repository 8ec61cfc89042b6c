// The bundled city, started headless on a profile in memory and with the console quiet, for the
// benchmarks that measure it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "registry/AllComponents.h"

namespace miasto::bench {

inline std::unique_ptr<Engine> startCity() {
    registerAllComponents();
    logging::setConsoleEnabled(false);
    EngineOptions o;
    o.scenesDir = std::string(MIASTO_SOURCE_DIR) + "/scenes";
    o.profilePath = ":memory:";
    auto e = std::make_unique<Engine>(o);
    e->start("MiastoBeta");
    return e;
}

}  // namespace miasto::bench
