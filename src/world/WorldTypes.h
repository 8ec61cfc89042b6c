/*
 * Declares the one call that registers the world component types.
 */
#pragma once
namespace miasto {
void registerWorldTypes();
}
