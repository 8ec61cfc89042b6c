// What every drawn component shares: its enabled flag (the component's own) switches it on
// and off; materials name shared looks from the MaterialLibrary; shadow flags.
// Registered as "Renderer", so game code can find any of them with one look-up.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class RenderComponent : public Component {
public:
    std::vector<std::string> materials;  // material names; the first one tints the colour
    bool castShadows = true;
    bool receiveShadows = true;

    // Which kind of renderer this is ("MeshRenderer", ...); also keeps the base from being added alone.
    virtual const char* rendererKind() const = 0;

    static void reflect(Reflector<RenderComponent>& r) {
        r.field(FIELD(materials)).field(FIELD(castShadows)).field(FIELD(receiveShadows));
    }
};

}  // namespace miasto
