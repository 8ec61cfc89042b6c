// A solid shape drawn at its object's transform: one of the built-in shapes (the box is a unit
// cube; capsule and cylinder stand 2 tall; the plane is 10 x 10) or a mesh registered by name.
#pragma once

#include "platform/render/components/RenderComponent.h"
#include "platform/render/components/RenderEnums.h"

namespace miasto {

class MeshRenderer : public RenderComponent {
public:
    ShapeKind shape = ShapeKind::Box;
    std::string mesh;              // the registered mesh drawn when shape is Mesh
    Color color = Color::white();  // alpha below 1 draws see-through
    float emission = 0;            // 0 lit only .. 1 glowing in its own colour

    const char* rendererKind() const override { return "MeshRenderer"; }
    static void reflect(Reflector<MeshRenderer>& r) {
        r.field(FIELD(shape)).field(FIELD(mesh)).field(FIELD(color)).field(FIELD(emission));
    }
};

}  // namespace miasto
