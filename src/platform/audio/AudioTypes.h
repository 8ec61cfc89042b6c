/*
 * Declares the call that registers the audio component type.
 */
#pragma once
namespace miasto {
void registerAudioTypes();
}
