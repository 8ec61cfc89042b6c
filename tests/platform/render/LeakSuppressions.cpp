#include "LeakSuppressions.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

// Allocations that the system's D-Bus library keeps until the process ends (SDL opens it and
// cannot safely shut it down); not ours, so the leak checker of the sanitizer build skips them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace miasto::testing {

void keepGlDriversLoaded() {
    // Every library loaded so far (the GL driver and what it pulled in: LLVM, X and Wayland
    // helpers) is kept to the end. Walking the loaded objects, not guessing names: a dlopen that
    // fails would leave an error message behind for the leak checker.
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    for (const std::string& path : loaded) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace miasto::testing
