#pragma once
namespace miasto {
// The character framework's component types.
void registerFrameworkTypes();
}  // namespace miasto
