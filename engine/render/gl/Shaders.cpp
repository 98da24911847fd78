// GLSL sources.
#include "engine/render/gl/Shaders.h"

namespace engine::shaders {
namespace {

// Fog then the colour adjustment: what a full-screen pass after the scene would do, per fragment.
#define TILTRALLY_FINISH_COLOUR                                                         \
    "uniform vec4 uFog;\n" /* x, y: linear a, b (visibility = a * depth + b); z: density; w: mode */ \
    "uniform vec3 uFogColour;\n"                                                        \
    "uniform mat3 uColourMatrix;\n"                                                     \
    "uniform vec3 uColourOffset;\n"                                                     \
    "float fogVisibility(float depth) {\n"                                              \
    "    if (uFog.w < 1.5) return clamp(depth * uFog.x + uFog.y, 0.0, 1.0);\n"          \
    "    float x = depth * uFog.z;\n"                                                   \
    "    return exp(-(uFog.w > 2.5 ? x * x : x));\n"                                    \
    "}\n"                                                                               \
    "vec3 finishColour(vec3 rgb, float depth) {\n"                                      \
    "    rgb = mix(uFogColour, clamp(rgb, 0.0, 1.0), fogVisibility(depth));\n"          \
    "    return clamp(uColourMatrix * rgb + uColourOffset, 0.0, 1.0);\n"                \
    "}\n"                                                                               \
    TILTRALLY_FINISH_ADJUSTED

// The same for a colour that is already adjusted (the map applied to the clamped colour where it
// is the same over a whole face: at the vertices of untextured meshes and particles). The map is
// affine and fog an affine mix, so mixing the adjusted colour with the adjusted fog colour is the
// same sum, without a matrix product per fragment.
#define TILTRALLY_FINISH_ADJUSTED                                                        \
    "uniform vec3 uFogColourAdjusted;\n" /* uColourMatrix * uFogColour + uColourOffset */ \
    "vec3 finishAdjustedColour(vec3 adjusted, float depth) {\n"                          \
    "    return clamp(mix(uFogColourAdjusted, adjusted, fogVisibility(depth)), 0.0, 1.0);\n" \
    "}\n"

#define TILTRALLY_ADJUST_AT_VERTEX                                                       \
    "uniform mat3 uColourMatrix;\n"                                                     \
    "uniform vec3 uColourOffset;\n"                                                     \
    "vec3 adjustColour(vec3 rgb) { return uColourMatrix * clamp(rgb, 0.0, 1.0) + uColourOffset; }\n"

}  // namespace

const std::string_view kMeshVertex = TILTRALLY_ADJUST_AT_VERTEX R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUV;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColour;
uniform vec4 uUVTransform;  // xy: scale, zw: offset
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec2 uLitTwoSided;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec4 vColour;
out vec2 vUV;
out float vDepth;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    float facing = dot(n, uToSun);
    facing = uLitTwoSided.y > 0.5 ? abs(facing) : max(facing, 0.0);
    vec3 light = mix(vec3(1.0), uAmbient + uSunColour * facing, uLitTwoSided.x);
    vColour = vec4(aColour.rgb * uColour.rgb * light, aColour.a * uColour.a);
#ifndef TEXTURED
    // A flat face carries one colour at all three corners, so adjusting it at the corners gives
    // what adjusting every fragment gave.
    vColour.rgb = adjustColour(vColour.rgb);
#endif
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
    gl_Position = uViewProjection * world;
}
)";

const std::string_view kMeshFragment = TILTRALLY_FINISH_COLOUR R"(
in vec4 vColour;
in vec2 vUV;
in float vDepth;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
#ifdef TEXTURED
    vec4 c = vColour * texture(uTexture, vUV);
    fragColour = vec4(finishColour(c.rgb, vDepth), c.a);
#else
    fragColour = vec4(finishAdjustedColour(vColour.rgb, vDepth), vColour.a);
#endif
}
)";

const std::string_view kParticleVertex = TILTRALLY_ADJUST_AT_VERTEX R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec4 vColour;
out vec2 vUV;
out float vDepth;
void main() {
    vColour = aColour;
#ifndef TEXTURED
    vColour.rgb = adjustColour(vColour.rgb);  // one colour per particle
#endif
    vUV = aUV;
    vDepth = dot(aPosition - uCameraPosition, uCameraForward);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string_view kParticleFragment = TILTRALLY_FINISH_COLOUR R"(
in vec4 vColour;
in vec2 vUV;
in float vDepth;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
#ifdef TEXTURED
    c *= texture(uTexture, vUV);
    if (c.a < 0.004) discard;
    fragColour = vec4(finishColour(c.rgb, vDepth), c.a);
#else
    // A soft round puff without a texture fetch.
    vec2 d = vUV * 2.0 - 1.0;
    c.a *= clamp(1.0 - dot(d, d), 0.0, 1.0);
    if (c.a < 0.004) discard;
    fragColour = vec4(finishAdjustedColour(c.rgb, vDepth), c.a);
#endif
}
)";

const std::string_view kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string_view kLineFragment = R"(
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// The sky: one triangle over the whole screen at the far plane, drawn after the opaque scene so
// the depth test leaves only the pixels nothing covers. The view direction is interpolated from
// the corners (it is affine across the far plane), so a pixel pays only for a normalise.
const std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(corner, 0.99999, 1.0);
}
)";

const std::string_view kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColour;
void main() {
    // Most of the change in the first 25 degrees above the horizon, as a hazy sky looks.
    float up = clamp(vDirection.y * inversesqrt(dot(vDirection, vDirection)) * 2.4, 0.0, 1.0);
    fragColour = vec4(mix(uHorizon, uZenith, sqrt(up)), 1.0);
}
)";

const std::string_view kTextVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUV;
uniform vec2 uScreenSize;
out vec4 vColour;
out vec2 vUV;
void main() {
    vColour = aColour;
    vUV = aUV;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const std::string_view kTextFragment = R"(
in vec4 vColour;
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    float coverage = texture(uTexture, vUV).r;
    if (coverage < 0.004) discard;
    fragColour = vec4(vColour.rgb, vColour.a * coverage);
}
)";

}  // namespace engine::shaders
