// Shared looks by name. A renderer's first material tints its colour and can make it glow;
// switching a lamp's material between "LampOn" and "LampOff" switches its glow.
#pragma once

#include <map>
#include <string>

#include "platform/core/Math.h"

namespace miasto {

struct Material {
    Color color = Color::white();  // multiplies the renderer's colour
    float emission = 0;            // the glow, 0 .. 1
};

class MaterialLibrary {
public:
    MaterialLibrary();  // with the game's stock materials
    void set(const std::string& name, Material material);
    const Material* find(const std::string& name) const;  // null when unknown

private:
    std::map<std::string, Material> m_materials;
};

}  // namespace miasto
