#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace miasto::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to stderr: the log may be what broke, and the process ends here.
    const char* slash = std::strrchr(file, '/');
    std::fprintf(stderr, "miasto: internal error: %s (%s) at %s:%d\n", message, condition, slash ? slash + 1 : file,
                 line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace miasto::detail
