/*
 * Holds the GLSL sources for lit or unlit shapes, depth-only drawing, lines and billboards, and
 * builds the header for the lit pair. The lit sources have no #version line, so the text from
 * litDefines must go in front of both, with the same values, or their in and out variables will
 * not match. The other sources are complete as they stand. Apart from the lines, the vertex inputs
 * use GlMesh's attribute locations, so a change to either side must be made in both.
 */
#include "platform/render/gl/Shaders.h"

#include <string>

namespace miasto::gl::shaders {

// Both halves are compiled once per light set-up (see litDefines): loops of constant length
// unroll into plain code, which the software rasteriser runs far faster than loops over
// uniform arrays. Hemisphere ambient and the directional lights depend on the normal alone, so
// they are worked out per vertex (exact on flat faces, close on round ones); the fragment side
// keeps what varies across a face: the shadow, local lights, vignette and fog.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aWorld0;
layout(location = 3) in vec4 aWorld1;
layout(location = 4) in vec4 aWorld2;
layout(location = 5) in vec4 aWorld3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
#if DIRECTIONAL > 0
uniform vec3 uDirDirection[DIRECTIONAL];  // where the light travels; the first one may cast shadows
uniform vec3 uDirColor[DIRECTIONAL];      // colour times intensity
#endif
#if POINT + SPOT > 0
out vec3 vWorld;
out vec3 vNormal;
#endif
out vec4 vColor;
#if SHADOWS
out vec3 vShadow;
#endif
out float vDepth;  // along the view: linear over a triangle, so it interpolates exactly
#if !UNLIT
// Lit shapes are drawn with back faces culled, so only the outer side needs its light.
out vec3 vLight;
#if SHADOWS
out vec3 vSun;  // the shadow caster's share, dimmed where the map says so
#endif
#endif

// Wrapped diffuse: the terminator is soft, so shapes read well from above.
float wrapped(float nDotL) { return clamp(nDotL * 0.77 + 0.23, 0.0, 1.0); }

void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 p = world * vec4(aPosition, 1.0);
    // Inverse-transpose of rotation * scale without an inverse: divide by each axis' scale squared.
    vec3 scale2 = vec3(dot(aWorld0.xyz, aWorld0.xyz), dot(aWorld1.xyz, aWorld1.xyz), dot(aWorld2.xyz, aWorld2.xyz));
    vec3 n = normalize(mat3(world) * (aNormal / max(scale2, vec3(1e-10))));
#if POINT + SPOT > 0
    vWorld = p.xyz;
    vNormal = n;
#endif
    vColor = aColor;
#if SHADOWS
    vShadow = (uShadowMatrix * vec4(p.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
    vDepth = dot(p.xyz - uCameraPosition, uCameraForward);
#if !UNLIT
    vLight = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + vec3(aEmission);
#if DIRECTIONAL > 0
    for (int i = SHADOWS; i < DIRECTIONAL; ++i) vLight += uDirColor[i] * wrapped(dot(n, -uDirDirection[i]));
#endif
#if SHADOWS
    vSun = uDirColor[0] * wrapped(dot(n, -uDirDirection[0]));
#endif
#endif
    gl_Position = uViewProjection * p;
}
)";

// Adds the light that varies over a face, then vignette and fog; unlit shapes get fog alone. A
// local light with range 10 has w = 0.01, so at distance 5 its fall-off is (1 - 0.25) squared,
// about 0.56, and at 10 it is 0. wrapped gives 0.23 at a right angle to the light and reaches 0
// just behind it. Each spot's edge cosine must be below its full-cone cosine, as smoothstep is
// undefined otherwise. vShadow is used without a perspective divide, so uShadowMatrix must be
// affine and map into [0, 1].
const char* const kLitFragment = R"(
#if POINT + SPOT > 0
in vec3 vWorld;
in vec3 vNormal;
#endif
in vec4 vColor;
#if SHADOWS
in vec3 vShadow;
#endif
in float vDepth;
#if !UNLIT
in vec3 vLight;
#if SHADOWS
in vec3 vSun;
#endif
#endif
out vec4 fragColor;
#if POINT > 0
uniform vec4 uPointPosition[POINT];       // xyz; w: 1 / range squared
uniform vec3 uPointColor[POINT];          // colour times intensity
#endif
#if SPOT > 0
uniform vec4 uSpotPosition[SPOT];         // xyz; w: 1 / range squared
uniform vec4 uSpotDirection[SPOT];        // xyz where it shines; w: cosine of the cone's edge
uniform vec4 uSpotColor[SPOT];            // colour times intensity; w: cosine where the cone is full
#endif
#if SHADOWS
uniform sampler2DShadow uShadowMap;
#endif
uniform vec3 uFog;                        // start, end, 1 when on
uniform vec3 uFogColor;
uniform vec3 uVignette;                   // strength, 1 / viewport width, 1 / viewport height

#if POINT + SPOT > 0
float wrapped(float nDotL) { return clamp(nDotL * 0.77 + 0.23, 0.0, 1.0); }

// Light reaching this point from a local light, before its cone: soft to zero at its range.
float reach(vec4 position, vec3 n, out vec3 l) {
    vec3 toLight = position.xyz - vWorld;
    float d2 = dot(toLight, toLight);
    l = toLight * inversesqrt(max(d2, 1e-8));
    float x2 = min(d2 * position.w, 1.0);
    return (1.0 - x2) * (1.0 - x2) * wrapped(dot(n, l));
}
#endif

void main() {
    vec3 color = vColor.rgb;
#if !UNLIT
    vec3 light = vLight;
#if SHADOWS
    // One bilinear comparison: a soft edge a texel wide. The map's border reads as lit.
    light += vSun * (0.3 + 0.7 * texture(uShadowMap, vShadow));  // some sky light reaches into shadow
#endif
#if POINT + SPOT > 0
    vec3 n = normalize(vNormal);
    vec3 l;
#endif
#if POINT > 0
    for (int i = 0; i < POINT; ++i) light += uPointColor[i] * reach(uPointPosition[i], n, l);
#endif
#if SPOT > 0
    for (int i = 0; i < SPOT; ++i) {
        float r = reach(uSpotPosition[i], n, l);
        light += uSpotColor[i].rgb * (r * smoothstep(uSpotDirection[i].w, uSpotColor[i].w, dot(-l, uSpotDirection[i].xyz)));
    }
#endif
    color *= light;
    // Darker corners: a lens's fall-off, on shapes only (the sky stays clear).
    vec2 fromCentre = gl_FragCoord.xy * uVignette.yz - 0.5;
    color *= 1.0 - uVignette.x * smoothstep(0.35, 0.75, length(fromCentre));
#endif
    float fog = uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// Reads just the position and the four matrix columns, at the same locations as the lit shader, so
// a GlMesh can be drawn with either program without setting up its attributes again.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aWorld0;
layout(location = 3) in vec4 aWorld1;
layout(location = 4) in vec4 aWorld2;
layout(location = 5) in vec4 aWorld3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0));
}
)";

// Empty because depth is written without any help from the fragment shader, and no colour is
// wanted.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Line points are already in world space, so there is no per-copy matrix. Location 1 carries a
// colour here, where GlMesh has its normal, so lines need a vertex array of their own.
const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Distance from the camera does not change evenly along a line, so it is worked out per fragment
// from the interpolated position. With fog from 60 to 220, a point 140 away is half fog. The max
// keeps equal start and end from dividing by zero.
const char* const kLineFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
out vec4 fragColor;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform vec3 uFogColor;
void main() {
    float fog = uFog.z * clamp((length(vWorld - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

// Spreads the quad along the camera's right and up axes, so it faces the view whatever way the
// camera turns. Location 2 is the first matrix column of a GlMesh instance: here its xyz is the
// centre and its w the full width. For a width of 0.5, the corner (0.5, 0.5) lies 0.25 from the
// centre along each axis.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aCorner;          // the quad's corner, in [-0.5, 0.5]
layout(location = 2) in vec4 aCentreSize;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vOffset;
out vec4 vColor;
void main() {
    vec3 p = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
    vOffset = aCorner.xy * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Turns the square into a soft disc: vOffset has length 1 at the middle of each side, alpha is
// full out to 0.45 and gone at 1, so the corners vanish. Nearly clear pixels are discarded, which
// also keeps them from writing depth.
const char* const kBillboardFragment = R"(#version 330 core
in vec2 vOffset;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float alpha = vColor.a * (1.0 - smoothstep(0.45, 1.0, length(vOffset)));
    if (alpha < 0.004) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// The counts become constants in the shader, so each different combination needs its own program.
// A lit shape with shadows needs at least one directional light, because the caster is light 0.
std::string litDefines(int directional, int point, int spot, bool shadows, bool unlit) {
    auto line = [](const char* name, int value) {
        return "#define " + std::string(name) + " " + std::to_string(value) + "\n";
    };
    // GLSL wants #version ahead of everything else, so it leads. The flags turn into 0 or 1, which
    // the shader also uses as a number: with 2 directional lights and shadows on, the vertex loop
    // starts at light 1 and leaves light 0 to vSun, so it is not added twice.
    return "#version 330 core\n" + line("DIRECTIONAL", directional) + line("POINT", point) + line("SPOT", spot) +
        line("SHADOWS", shadows) + line("UNLIT", unlit);
}

}  // namespace miasto::gl::shaders
