// Allocations that the system's D-Bus library keeps until the process ends (SDL opens it and
// cannot safely shut it down); not ours, so the leak checker of the sanitizer build skips them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
