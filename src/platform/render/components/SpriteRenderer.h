// A flat picture in the world, facing its object's -z: a unit square scaled by size, drawn
// unlit in its colour. A black one in front of the camera fades the view.
#pragma once

#include "platform/render/components/RenderComponent.h"

namespace miasto {

class SpriteRenderer : public RenderComponent {
public:
    Color color = Color::white();  // written freely; alpha is clamped to [0, 1] when drawn
    std::string sprite;            // picture name; drawn as a plain square for now
    Vec2 size{1, 1};               // world units before the object's scale

    SpriteRenderer() { castShadows = false; }
    const char* rendererKind() const override { return "SpriteRenderer"; }
    static void reflect(Reflector<SpriteRenderer>& r) { r.field(FIELD(color)).field(FIELD(sprite)).field(FIELD(size)); }
};

}  // namespace miasto
