/*
 * Declares the call that registers the profile's component types.
 */
#pragma once
namespace miasto {
void registerProfileTypes();
}
