#include "engine/desktop/render/RenderDevice.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace engine::desktop {

namespace {

// Light and fog of the world, shared by the mesh, instanced and sprite shaders.
constexpr const char* kPrologue = R"(#version 330 core
uniform vec3 uLightDir;    // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;    // a = 1 when fog is on
uniform vec2 uFogRange;
vec3 Lit(vec3 albedo, vec3 normal) {
    return albedo * (uAmbient + uLightColor * max(dot(normalize(normal), uLightDir), 0.0));
}
bool FogOn() { return uFogColor.a > 0.5; }
// 1 at the fog's start distance and nearer, 0 at its end and beyond.
float FogVisibility(float dist) {
    return clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
}
vec3 Fogged(vec3 c, float dist) { return FogOn() ? mix(uFogColor.rgb, c, FogVisibility(dist)) : c; }
)";

constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uCamPos;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vNormal;
out vec2 vUv;
out float vDist;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vDist = length(w.xyz - uCamPos);
}
)";

constexpr const char* kMeshFs = R"(
in vec3 vNormal;
in vec2 vUv;
in float vDist;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
out vec4 oColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor;
    vec3 c = uLit == 1 ? Lit(base.rgb, vNormal) : base.rgb;
    oColor = vec4(Fogged(c + uEmission, vDist), base.a);
}
)";

// Untextured opaque meshes, many per draw: one instance per renderer.
constexpr const char* kInstVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;     // 3..6
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;  // w: 1 lit, 0 unlit
layout(location = 9) in mat3 iNormalMat; // 9..11
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec3 vNormal;
out float vDist;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
    vNormal = iNormalMat * aNormal;
    vDist = length(w.xyz - uCamPos);
    vColor = iColor;
    vEmission = iEmission;
}
)";

constexpr const char* kInstFs = R"(
in vec3 vNormal;
in float vDist;
flat in vec4 vColor;
flat in vec4 vEmission;
out vec4 oColor;
void main() {
    vec3 c = vEmission.w > 0.5 ? Lit(vColor.rgb, vNormal) : vColor.rgb;
    oColor = vec4(Fogged(c + vEmission.rgb, vDist), vColor.a);
}
)";

// Camera-facing and flat quads (particles, text meshes, shadow blobs) in world space.
constexpr const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec2 vUv;
out vec4 vColor;
out float vDist;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
    vDist = length(aPos - uCamPos);
}
)";

constexpr const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vDist;
uniform sampler2D uTex;
uniform int uAdditive;
out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (FogOn()) {
        // Additive light fades out; blended colour fades to the fog.
        if (uAdditive == 1) c.rgb *= FogVisibility(vDist); else c.rgb = Fogged(c.rgb, vDist);
    }
    oColor = c;
}
)";

constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace

RenderDevice::~RenderDevice() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteBuffers(1, &streamVbo);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
}

bool RenderDevice::Build(std::string& error) {
    if (!mesh.Build(kPrologue, {"mesh vertex", kMeshVs}, {"mesh fragment", kMeshFs}, error) ||
        !instanced.Build(kPrologue, {"instanced vertex", kInstVs}, {"instanced fragment", kInstFs}, error) ||
        !sprite.Build(kPrologue, {"sprite vertex", kSpriteVs}, {"sprite fragment", kSpriteFs}, error) ||
        !ui.Build(kPrologue, {"interface vertex", kUiVs}, {"interface fragment", kUiFs}, error))
        return false;
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glGenBuffers(1, &instanceBuffer);
    return true;
}

void RenderDevice::EnsureSceneTarget(int w, int h) {
    if (sceneFbo && w == sceneWidth && h == sceneHeight) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    sceneWidth = w;
    sceneHeight = h;
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
}

void RenderDevice::Stream(const std::vector<QuadVertex>& v, bool threeD) {
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(), GL_STREAM_DRAW);
    const auto attribute = [](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, threeD ? 3 : 2, offsetof(QuadVertex, x));
    attribute(1, 2, offsetof(QuadVertex, u));
    attribute(2, 4, offsetof(QuadVertex, r));
}

void RenderDevice::SetWorldUniforms(ShaderProgram& p, const RenderFrame& f) {
    const WorldShading& s = f.shading;
    glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform3fv(p.Loc("uCamPos"), 1, glm::value_ptr(f.cameraPosition));
    glUniform3fv(p.Loc("uLightDir"), 1, glm::value_ptr(s.toLight));
    glUniform3fv(p.Loc("uLightColor"), 1, glm::value_ptr(s.lightColor));
    glUniform3fv(p.Loc("uAmbient"), 1, glm::value_ptr(s.ambient));
    glUniform4fv(p.Loc("uFogColor"), 1, glm::value_ptr(s.fogColor));
    glUniform2fv(p.Loc("uFogRange"), 1, glm::value_ptr(s.fogRange));
}

}  // namespace engine::desktop
