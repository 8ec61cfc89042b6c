#include "platform/render/gl/Shaders.h"

namespace miasto::gl::shaders {

const char* const kLitVertex = R"(#version 330 core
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadow;
out float vEmission;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 p = world * vec4(aPosition, 1.0);
    // Inverse-transpose of rotation * scale without an inverse: divide by each axis' scale squared.
    vec3 scale2 = vec3(dot(aWorld0.xyz, aWorld0.xyz), dot(aWorld1.xyz, aWorld1.xyz), dot(aWorld2.xyz, aWorld2.xyz));
    vec3 n = normalize(mat3(world) * (aNormal / max(scale2, vec3(1e-10))));
    vWorld = p.xyz;
    vNormal = n;
    vColor = aColor;
    vEmission = aEmission;
    vShadow = (uShadowMatrix * vec4(p.xyz + n * uShadowNormalOffset, 1.0)).xyz;
    gl_Position = uViewProjection * p;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadow;
in float vEmission;
out vec4 fragColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz; w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[8];  // xyz: where the light travels; w: range
uniform vec4 uLightColor[8];      // rgb times intensity; w: cosine of the spot's half angle
uniform int uShadowLight;         // index of the light the shadow map belongs to, or -1
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uCameraPosition;
uniform vec3 uFog;                // start, end, 1 when on
uniform vec3 uFogColor;
uniform int uUnlit;

float shadowFactor() {
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    // Four bilinear comparisons: a soft 4x4 texel edge for the price of four taps.
    float d = uShadowTexel * 0.75;
    float s = texture(uShadowMap, vShadow + vec3(-d, -d, 0.0))
            + texture(uShadowMap, vShadow + vec3( d, -d, 0.0))
            + texture(uShadowMap, vShadow + vec3(-d,  d, 0.0))
            + texture(uShadowMap, vShadow + vec3( d,  d, 0.0));
    return s * 0.25;
}

void main() {
    vec3 color = vColor.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        for (int i = 0; i < uLightCount; ++i) {
            int type = int(uLightPosition[i].w);
            vec3 l;
            float attenuation = 1.0;
            if (type == 0) {
                l = -uLightDirection[i].xyz;
            } else {
                vec3 toLight = uLightPosition[i].xyz - vWorld;
                float dist = length(toLight);
                l = toLight / max(dist, 1e-4);
                float x = clamp(dist / max(uLightDirection[i].w, 1e-4), 0.0, 1.0);
                attenuation = (1.0 - x * x) * (1.0 - x * x);
                if (type == 2) {
                    float outer = uLightColor[i].w;
                    attenuation *= smoothstep(outer, mix(outer, 1.0, 0.3), dot(-l, uLightDirection[i].xyz));
                }
            }
            // Wrapped diffuse: the terminator is soft, so shapes read well from above.
            float diffuse = clamp((dot(n, l) + 0.3) / 1.3, 0.0, 1.0);
            if (i == uShadowLight) diffuse *= shadowFactor();
            light += uLightColor[i].rgb * (diffuse * attenuation);
        }
        color *= light + vec3(vEmission);
    }
    float fog = uFog.z * clamp((length(vWorld - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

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

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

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

const char* const kVignetteVertex = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kVignetteFragment = R"(#version 330 core
uniform vec2 uViewport;
uniform float uStrength;
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy / uViewport - 0.5;
    float v = 1.0 - uStrength * smoothstep(0.35, 0.75, length(uv));
    fragColor = vec4(v, v, v, 1.0);
}
)";

}  // namespace miasto::gl::shaders
