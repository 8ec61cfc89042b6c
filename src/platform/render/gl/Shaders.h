// GLSL sources of the render back end (GLSL 3.30 core).
#pragma once

namespace miasto::gl::shaders {

extern const char* const kLitVertex;      // instanced shapes, lit, fogged, shadowed
extern const char* const kLitFragment;
extern const char* const kDepthVertex;    // instanced shapes into the shadow map
extern const char* const kDepthFragment;
extern const char* const kLineVertex;     // camera-facing ribbons, unlit
extern const char* const kLineFragment;
extern const char* const kBillboardVertex;  // soft particle discs
extern const char* const kBillboardFragment;
extern const char* const kVignetteVertex;   // one full-screen triangle
extern const char* const kVignetteFragment;

}  // namespace miasto::gl::shaders
