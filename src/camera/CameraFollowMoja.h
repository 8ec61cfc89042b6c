// Marks a camera in the scenes; it has no fields and does nothing.
#pragma once

#include "platform/scene/Component.h"

namespace miasto {

class CameraFollowMoja : public Component {};

}  // namespace miasto
