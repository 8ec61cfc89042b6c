/*
 * Declares the call that enters the framework extensions in the type registry.
 */
#pragma once
namespace miasto {
void registerFrameworkExtTypes();
}
