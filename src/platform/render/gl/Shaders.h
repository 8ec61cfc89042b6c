// GLSL sources of the render back end (GLSL 3.30 core).
#pragma once

#include <string>

namespace miasto::gl::shaders {

extern const char* const kLitVertex;    // instanced shapes, lit, fogged, shadowed; after litDefines() too
extern const char* const kLitFragment;  // without its #version line: litDefines() comes first
// The first lines of a lit fragment shader for a light set-up: counts of directional, point and
// spot lights, whether the first directional light reads the shadow map, or no lighting at all.
std::string litDefines(int directional, int point, int spot, bool shadows, bool unlit);
extern const char* const kDepthVertex;  // instanced shapes into the shadow map
extern const char* const kDepthFragment;
extern const char* const kLineVertex;  // camera-facing ribbons, unlit
extern const char* const kLineFragment;
extern const char* const kBillboardVertex;  // soft particle discs
extern const char* const kBillboardFragment;

}  // namespace miasto::gl::shaders
