/*
 * Declares the single call that registers the mission component types.
 */
#pragma once
namespace miasto {
void registerMissionsTypes();
}
