/*
 * Keeps named materials in a map, filled with stock looks that set() can replace or extend.
 */
#include "platform/render/components/MaterialLibrary.h"

namespace miasto {

MaterialLibrary::MaterialLibrary() {
    // Each entry is colour, then emission; "Default" keeps the struct's white without glow.
    m_materials = {
        {"Default", {}},
        {"LampOn", {{1.0f, 0.93f, 0.75f, 1}, 1.0f}},
        {"LampOff", {{0.55f, 0.55f, 0.55f, 1}, 0.0f}},
        {"Glass", {{0.7f, 0.85f, 1.0f, 0.4f}, 0.0f}},
        {"Neon", {{1.0f, 0.3f, 0.8f, 1}, 0.9f}},
        {"NeonOff", {{0.35f, 0.2f, 0.3f, 1}, 0.0f}},
        {"NeonBlue", {{0.3f, 0.7f, 1.0f, 1}, 0.9f}},
        {"Laser", {{1.0f, 0.1f, 0.1f, 1}, 1.0f}},
    };
}

void MaterialLibrary::set(const std::string& name, Material material) { m_materials[name] = material; }

// The pointer stays valid when other names are added, since map nodes do not move.
const Material* MaterialLibrary::find(const std::string& name) const {
    auto it = m_materials.find(name);
    return it == m_materials.end() ? nullptr : &it->second;
}

}  // namespace miasto
