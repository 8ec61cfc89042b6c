// Keeps the sanitizer build's leak check about our code only.
#pragma once

namespace miasto::testing {

// The GL driver is unloaded when the last window closes; kept in memory, the leak checker can still
// follow the pointers it holds at exit. Call once a window is open, and again before it closes.
void keepGlDriversLoaded();

}  // namespace miasto::testing
