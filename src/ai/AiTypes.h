/*
 * Declares the call that registers the AI types for reflection.
 */
#pragma once
namespace miasto {
void registerAiTypes();
}
