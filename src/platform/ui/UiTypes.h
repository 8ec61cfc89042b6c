/*
 * Declares the call that registers the interface's types by name.
 */
#pragma once

namespace miasto {
void registerUiTypes();
}
