#include "platform/engine/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioTypes.h"
#include "platform/ui/UiTypes.h"

namespace miasto {
void registerPlatformTypes() {
    registerUiTypes();
    registerAudioTypes();
    registerAnimTypes();
}
}  // namespace miasto
