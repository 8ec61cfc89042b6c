#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class GameObject;
class Scene;

// Interface objects built from code (menus that lay out their own rows): a RectTransform anchored
// at one point of the parent, and a text on one.
GameObject* createUiElement(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                            Vec2 size);
Text* createUiLabel(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 pos, Vec2 size, float fontSize, TextAlign align = TextAlign::MiddleCenter);

}  // namespace miasto
