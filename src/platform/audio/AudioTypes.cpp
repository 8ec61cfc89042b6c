/*
 * Registers AudioSource with the type registry under its class name.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerAudioTypes() { TypeRegistry::instance().add<AudioSource>("AudioSource"); }
}  // namespace miasto
