// Any bytes as the player's bindings file: read into bindings, with warnings, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BindingsFile.h"
#include "platform/core/Log.h"

using namespace miasto;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    logging::clearCaptured();
    parseBindings(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
