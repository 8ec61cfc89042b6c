#pragma once
namespace miasto {
// Registers the platform's own component types (interface, audio, animation).
void registerPlatformTypes();
}  // namespace miasto
