/*
 * Declares the one call that registers the frontend's component types.
 */
#pragma once
namespace miasto {
void registerFrontendTypes();
}
