// Broken invariants inside the engine's own code, checked in every build, the shipped one
// included. Bad data from outside (scenes, scripts, profiles, settings) never reaches these: it is
// refused or sanitised where it comes in.
#pragma once

namespace miasto::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}

#define MIASTO_ASSERT(cond, msg) \
    ((cond) ? static_cast<void>(0) : ::miasto::detail::assertFailed(#cond, (msg), __FILE__, __LINE__))
