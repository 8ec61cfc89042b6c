/*
 * Declares the call that enters the camera components in the type registry.
 */
#pragma once
namespace miasto {
void registerCameraTypes();
}
