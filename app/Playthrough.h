#pragma once
#include "platform/engine/Engine.h"
namespace miasto {
// A short headless run of the bundled play-through script with a summary of what happened, for
// machines without a display.
int runPlaythrough(EngineOptions options);
}  // namespace miasto
