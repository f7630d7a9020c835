/*
 * Turns the embedded GLSL text into linked programs, one per shader family. Build pairs one shared
 * vertex shader with four fragment shaders, which get their inputs and fog function from a common
 * header string. The results land in programs_ at the index of their Family value, so Build must
 * succeed before Get's programs are used. FamilyFor maps a material's shader name to that same
 * Family.
 */
#include "platform/desktop/GlProgramSet.h"

#include "platform/core/Log.h"

namespace sb {

namespace {

// Scale applies before offset: a uv of 0.5 with scale 2 and offset 0.25 gives 1.25. Normals need
// their own matrix because a non-uniform scale would tilt them off the surface.
constexpr const char* kVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
uniform mat4 uModelView;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;
uniform float uUvScroll;
out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;
out vec3 vWorld;
out float vDepth;
void main() {
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
    vUv = aUv * uMainTexST.xy + uMainTexST.zw + vec2(0.0, uUvScroll);
    vColor = aColor;
    vNormal = uNormalMatrix * aNormal;
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    // Signed view depth, interpolated as it is: an abs() here would fold the vertices behind
    // the camera of a long mesh (a 200-unit road slab) into far depths and fog its near part.
    vDepth = (uModelView * vec4(aPosition, 1.0)).z;
}
)";

// Shared by the fragment programs: linear / exponential / exponential-squared fog; 1 means clear.
#define SB_FOG_GLSL                                                                       \
    "uniform int uFogMode;\n"                                                             \
    "uniform vec3 uFogColor;\n"                                                           \
    "uniform vec3 uFogParams;\n"                                                          \
    "float FogFactor(float d) {\n"                                                        \
    "    if (uFogMode == 1)\n"                                                            \
    "        return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4),\n" \
    "                     0.0, 1.0);\n"                                                   \
    "    if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);\n"            \
    "    if (uFogMode == 3) {\n"                                                          \
    "        float f = uFogParams.z * d;\n"                                               \
    "        return clamp(exp(-f * f), 0.0, 1.0);\n"                                      \
    "    }\n"                                                                             \
    "    return 1.0;\n"                                                                   \
    "}\n"

// GLSL wants #version ahead of other code, so the raw string opens with it. Linear fog from 10 to
// 50 at depth 20 gives (50 - 20) / 40 = 0.75; the 1e-4 floor avoids dividing by zero when start
// equals end.
constexpr const char* kFragmentHeader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vNormal;
in vec3 vWorld;
in float vDepth;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
)" SB_FOG_GLSL;

const std::string kUnlit = std::string(kFragmentHeader) + R"(
void main() {
    vec4 c = texture(uMainTex, vUv) * uColor * vColor;
    c.rgb = mix(uFogColor, c.rgb, FogFactor(vDepth));
    fragColor = c;
}
)";

// uLightDirection must be a unit vector, since the dot product is used as a cosine. With ambient
// 0.2, light 0.8 and cosine 0.5 the colour is multiplied by 0.6. Fog is mixed in last so that its
// colour is not lit.
const std::string kLit = std::string(kFragmentHeader) + R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
void main() {
    vec4 c = texture(uMainTex, vUv) * uColor * vColor;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse;
    c.rgb = mix(uFogColor, c.rgb, FogFactor(vDepth));
    fragColor = c;
}
)";

const std::string kText = std::string(kFragmentHeader) + R"(
void main() {
    vec4 c = uColor * vColor;
    c.a *= texture(uMainTex, vUv).a;
    c.rgb = mix(uFogColor, c.rgb, FogFactor(vDepth));
    fragColor = c;
}
)";

// abs() treats both sides of the surface alike. A dot product of 0.5 with power 2 gives a rim of
// 0.25. The 0.01 floor is needed because GLSL leaves pow(0, y) undefined for y <= 0.
const std::string kShield = std::string(kFragmentHeader) + R"(
uniform vec3 uCameraPosition;
uniform float uRimPower;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    float rim = pow(1.0 - abs(dot(n, toCamera)), max(uRimPower, 0.01));
    vec4 c = texture(uMainTex, vUv) * uColor * vColor;
    c.rgb *= rim;
    c.rgb = mix(uFogColor, c.rgb, FogFactor(vDepth));
    fragColor = c;
}
)";

#undef SB_FOG_GLSL

}  // namespace

// Without a '/', find() returns npos and the whole name is kept, so plain "Lit" matches too.
// Unknown and empty names fall back to unlit.
GlProgramSet::Family GlProgramSet::FamilyFor(std::string_view shaderName) {
    std::string_view family = shaderName.substr(0, shaderName.find('/'));
    if (family == "Lit") return Family::Lit;
    if (shaderName == "UI/Text") return Family::Text;
    if (shaderName == "Custom/Shield") return Family::Shield;
    return Family::Unlit;
}

void GlProgramSet::Clear() {
    for (GlProgram& p : programs_)
        p.Reset();
}

bool GlProgramSet::Build(Log& log) {
    struct Source {
        Family family;
        const char* name;
        const std::string& fragment;
    };
    const Source sources[] = {{Family::Unlit, "unlit", kUnlit},
                              {Family::Lit, "lit", kLit},
                              {Family::Text, "text", kText},
                              {Family::Shield, "shield", kShield}};
    for (const Source& s : sources) {
        std::string error;
        // The slot comes from the Family value, not the table position. The first failure ends the
        // loop, so later programs are not attempted.
        if (!programs_[static_cast<int>(s.family)].Build(kVertex, s.fragment.c_str(), error)) {
            log.Error("the {} GL program does not build: {}", s.name, error);
            return false;
        }
    }
    return true;
}

}  // namespace sb
