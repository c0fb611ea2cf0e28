#include "engine/desktop/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldCanvasProjection.h"

namespace engine::desktop {

namespace {

constexpr const char* kMeshVs = R"(#version 330 core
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

// Light and fog of the world, shared by the fragment shaders of meshes,
// instanced meshes and sprites (each is compiled with this block in front).
constexpr const char* kWorldShadingGlsl = R"(#version 330 core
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
constexpr const char* kInstVs = R"(#version 330 core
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
constexpr const char* kSpriteVs = R"(#version 330 core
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

constexpr const char* kUiVs = R"(#version 330 core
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

constexpr const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
};

// `prefix` (with the #version line) goes in front of `src` when given.
GLuint CompileShader(GLenum type, const char* src, std::string& error, const char* prefix = nullptr) {
    const GLuint s = glCreateShader(type);
    const char* parts[] = {prefix, src};
    if (prefix)
        glShaderSource(s, 2, parts, nullptr);
    else
        glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Link(Program& p, const char* vs, const char* fs, std::string& error, const char* fsPrefix = nullptr) {
    const GLuint v = CompileShader(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    const GLuint f = CompileShader(GL_FRAGMENT_SHADER, fs, error, fsPrefix);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = log;
        return false;
    }
    return true;
}

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

struct GpuTexture {
    std::weak_ptr<const Texture2D> source;
    std::uint64_t version = 0;
    GLuint id = 0;
};

// One vertex of the sprite and interface batches.
struct QuadVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

struct SpriteBatch {
    const Texture2D* texture = nullptr;
    bool additive = false;
    std::vector<QuadVertex> vertices;
};

struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];
    float normal[9];
};

struct OpaqueDraw {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    Matrix4 model;
    float distance;
};

Vector4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

GLenum StencilFunc(int comp) {
    switch (comp) {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_EQUAL;
    case 4: return GL_LEQUAL;
    case 5: return GL_GREATER;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLenum StencilOp(int op) {
    switch (op) {
    case 1: return GL_ZERO;
    case 2: return GL_REPLACE;
    case 3: return GL_INCR;
    case 4: return GL_DECR;
    case 5: return GL_INVERT;
    default: return GL_KEEP;
    }
}

}  // namespace

struct GlRenderer::Impl {
    Program mesh, inst, sprite, ui;
    GLuint instVbo = 0;
    std::vector<InstanceData> instances;
    std::vector<OpaqueDraw> textured;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    GLuint streamVao = 0, streamVbo = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    std::vector<OpaqueDraw> opaque, transparent;
    std::vector<SpriteBatch> batches;
    std::vector<QuadVertex> uiVerts;
    std::vector<ui::UIVertex> uiScratch;

    ~Impl() {
        for (auto& [k, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteVertexArrays(1, &streamVao);
        glDeleteBuffers(1, &streamVbo);
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteTextures(1, &sceneColor);
        glDeleteRenderbuffers(1, &sceneDepth);
        glDeleteProgram(mesh.id);
        glDeleteProgram(inst.id);
        glDeleteBuffers(1, &instVbo);
        glDeleteProgram(sprite.id);
        glDeleteProgram(ui.id);
    }

    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& m) {
        if (!m || m->indices().empty()) return nullptr;
        GpuMesh& g = meshes[m.get()];
        if (g.vao && g.version == m->version() && !g.source.expired() && g.source.lock() == m) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.source = m;
        g.version = m->version();
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices().size() * sizeof(MeshVertex)),
                     m->vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices().size() * sizeof(std::uint32_t)),
                     m->indices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        g.count = static_cast<GLsizei>(m->indices().size());
        return &g;
    }

    GLuint Texture(const std::shared_ptr<Texture2D>& t) {
        const std::shared_ptr<Texture2D>& tex = t ? t : Texture2D::White();
        GpuTexture& g = textures[tex.get()];
        if (g.id && g.version == tex->version() && g.source.lock() == tex) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        g.source = tex;
        g.version = tex->version();
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
        const GLint filter = tex->filter() == Texture2D::Filter::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = tex->wrap() == Texture2D::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.id;
    }

    // Forgets GPU copies of meshes and textures that no longer exist.
    void Collect() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void EnsureSceneTarget(int w, int h) {
        if (sceneFbo && w == sceneW && h == sceneH) return;
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
        }
        sceneW = w;
        sceneH = h;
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

    // Streams vertices into the shared buffer with the three-attribute layout.
    void Stream(const std::vector<QuadVertex>& v, bool threeD) {
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, threeD ? 3 : 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    }

    SpriteBatch& Batch(const Texture2D* tex, bool additive) {
        for (SpriteBatch& b : batches)
            if (b.texture == tex && b.additive == additive) return b;
        batches.push_back({tex, additive, {}});
        return batches.back();
    }
};

namespace {
void PushQuad(std::vector<QuadVertex>& out, const Vector3 p[4], const Vector2& uvMin, const Vector2& uvMax, const Color& c) {
    // p: bottom-left, bottom-right, top-right, top-left
    const QuadVertex v0{p[0].x, p[0].y, p[0].z, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a};
    const QuadVertex v1{p[1].x, p[1].y, p[1].z, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a};
    const QuadVertex v2{p[2].x, p[2].y, p[2].z, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a};
    const QuadVertex v3{p[3].x, p[3].y, p[3].z, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a};
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

// The canvases of the interface pass in draw order: world-space canvases
// (when a camera can project them) under the overlays.
std::vector<ui::Canvas*> InterfaceCanvases(const World& world, const Camera* cam) {
    std::vector<ui::Canvas*> out;
    if (cam) out = ui::Canvas::WorldSpaceCanvases(world);
    for (ui::Canvas* c : ui::Canvas::RootCanvases(world)) out.push_back(c);
    return out;
}

// A world-space canvas's vertices, built in its plane, to screen pixels;
// false when one lies behind the camera (the item is not drawn).
bool ProjectToScreen(const ui::WorldCanvasProjection& projection, std::vector<QuadVertex>& verts) {
    for (QuadVertex& v : verts) {
        Vector2 p;
        if (!projection.ToScreen({v.x, v.y}, p)) return false;
        v.x = p.x;
        v.y = p.y;
        v.z = 0.0f;
    }
    return true;
}
}  // namespace

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    for (const InFlight& f : inFlight_) glDeleteQueries(1, &f.query);
    for (unsigned q : freeQueries_) glDeleteQueries(1, &q);
}

int GlRenderer::TierFor(const std::string& renderer) {
    std::string r = renderer;
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "lavapipe"})
        if (r.find(soft) != std::string::npos) return 1;
    return 3;
}

bool GlRenderer::Init(std::string& error) {
    Impl& d = *impl_;
    if (!Link(d.mesh, kMeshVs, kMeshFs, error, kWorldShadingGlsl) || !Link(d.inst, kInstVs, kInstFs, error, kWorldShadingGlsl) ||
        !Link(d.sprite, kSpriteVs, kSpriteFs, error, kWorldShadingGlsl) || !Link(d.ui, kUiVs, kUiFs, error))
        return false;
    glGenVertexArrays(1, &d.streamVao);
    glGenBuffers(1, &d.streamVbo);
    glGenBuffers(1, &d.instVbo);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = name ? name : "unknown";
    Graphics::SetDeviceName(rendererName_);
    Graphics::SetActiveTier(TierFor(rendererName_));
    gpuTimer_ = epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query");
    return true;
}

void GlRenderer::SetDrawableSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void GlRenderer::BeginFrame() { frameStart_ = std::chrono::steady_clock::now(); }

void GlRenderer::Render(World& world) {
    const auto renderStart = std::chrono::steady_clock::now();
    Impl& d = *impl_;
    stats_ = {};
    GLuint query = 0;
    if (gpuTimer_) {
        if (freeQueries_.empty()) {
            glGenQueries(1, &query);
        } else {
            query = freeQueries_.back();
            freeQueries_.pop_back();
        }
        glBeginQuery(GL_TIME_ELAPSED, query);
    }

    // --- 3D scene into the scaled buffer ------------------------------------
    const int sw = std::max(1, static_cast<int>(std::lround(width_ * ScalableBufferManager::widthScaleFactor())));
    const int sh = std::max(1, static_cast<int>(std::lround(height_ * ScalableBufferManager::heightScaleFactor())));
    stats_.sceneWidth = sw;
    stats_.sceneHeight = sh;
    d.EnsureSceneTarget(sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
    glViewport(0, 0, sw, sh);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);

    Camera* cam = Camera::main();
    const Color bg = cam ? cam->backgroundColor() : Color(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) {
        const Matrix4 view = cam->worldToCameraMatrix();
        const Matrix4 proj = cam->projectionMatrix();
        const Matrix4 viewProj = proj * view;
        const Vector3 camPos = cam->transform().position();
        const Vector3 camFwd = cam->transform().forward();
        const Vector3 camRight = cam->transform().right();
        const Vector3 camUp = cam->transform().up();

        const Light* light = Light::Main();
        const Vector3 toLight = light ? -glm::normalize(light->direction()) : glm::normalize(Vector3(0.3f, 1.0f, -0.4f));
        const Color lc = light ? light->color : Color(0.0f, 0.0f, 0.0f, 1.0f);
        const float li = light ? light->intensity : 0.0f;
        const Color amb = RenderSettings::ambientLight();
        const bool fog = RenderSettings::fog();
        const Color fogC = RenderSettings::fogColor();

        // Collect the mesh renderers.
        d.opaque.clear();
        d.transparent.clear();
        for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
            if (!r->isActiveAndEnabled() || !r->visible() || !r->mesh()) continue;
            const Matrix4 model = r->transform().localToWorldMatrix();
            const Vector3 pos(model[3]);
            const float dist = glm::dot(pos - camPos, camFwd);
            const OpaqueDraw draw{r, r->mesh().get(), model, dist};
            (r->drawnMaterial().transparent() ? d.transparent : d.opaque).push_back(draw);
        }
        std::sort(d.opaque.begin(), d.opaque.end(), [](const OpaqueDraw& a, const OpaqueDraw& b) {
            return a.mesh != b.mesh ? a.mesh < b.mesh : a.distance < b.distance;
        });
        std::sort(d.transparent.begin(), d.transparent.end(),
                  [](const OpaqueDraw& a, const OpaqueDraw& b) { return a.distance > b.distance; });

        glUseProgram(d.mesh.id);
        glUniformMatrix4fv(d.mesh.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(d.mesh.Loc("uCamPos"), 1, glm::value_ptr(camPos));
        glUniform3f(d.mesh.Loc("uLightDir"), toLight.x, toLight.y, toLight.z);
        glUniform3f(d.mesh.Loc("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
        glUniform3f(d.mesh.Loc("uAmbient"), amb.r, amb.g, amb.b);
        glUniform4f(d.mesh.Loc("uFogColor"), fogC.r, fogC.g, fogC.b, fog ? 1.0f : 0.0f);
        glUniform2f(d.mesh.Loc("uFogRange"), RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance());
        glUniform1i(d.mesh.Loc("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);

        const GLint locModel = d.mesh.Loc("uModel"), locNormal = d.mesh.Loc("uNormalMat"), locColor = d.mesh.Loc("uColor"),
                    locEmission = d.mesh.Loc("uEmission"), locLit = d.mesh.Loc("uLit"), locUv = d.mesh.Loc("uUvTransform");
        const Mesh* boundMesh = nullptr;
        const auto drawMeshes = [&](const std::vector<OpaqueDraw>& list) {
            for (const OpaqueDraw& item : list) {
                const GpuMesh* g = d.Upload(item.renderer->mesh());
                if (!g) continue;
                if (item.mesh != boundMesh) {
                    glBindVertexArray(g->vao);
                    boundMesh = item.mesh;
                }
                const Material& m = item.renderer->drawnMaterial();
                const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
                glUniformMatrix4fv(locModel, 1, GL_FALSE, glm::value_ptr(item.model));
                glUniformMatrix3fv(locNormal, 1, GL_FALSE, glm::value_ptr(normalMat));
                glUniform4fv(locColor, 1, glm::value_ptr(ToVec(m.color())));
                const Color e = m.GetColor("_EmissionColor");
                glUniform3f(locEmission, e.r, e.g, e.b);
                glUniform1i(locLit, m.shading() == Material::Shading::Lit ? 1 : 0);
                const Vector2 sc = m.GetTextureScale("_MainTex"), off = m.mainTextureOffset();
                glUniform4f(locUv, sc.x, sc.y, off.x, off.y);
                glBindTexture(GL_TEXTURE_2D, d.Texture(m.mainTexture()));
                // Instanced draws may have left instance attributes on this VAO; the
                // single draw reads them as constant defaults instead.
                for (GLuint loc = 3; loc <= 11; ++loc) glDisableVertexAttribArray(loc);
                glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
                ++stats_.drawCalls;
                ++stats_.meshes;
            }
        };
        glDisable(GL_BLEND);
        // Textured meshes one by one; the rest instanced, one draw per mesh.
        d.textured.clear();
        d.instances.clear();
        std::vector<std::pair<const OpaqueDraw*, size_t>> groups;  // first draw of a mesh run, its instance count
        for (const OpaqueDraw& item : d.opaque) {
            const Material& m = item.renderer->drawnMaterial();
            if (m.mainTexture()) {
                d.textured.push_back(item);
                continue;
            }
            if (groups.empty() || groups.back().first->mesh != item.mesh) groups.emplace_back(&item, 0);
            ++groups.back().second;
            InstanceData inst;
            std::copy_n(glm::value_ptr(item.model), 16, inst.model);
            const Color c = m.color();
            const Color e = m.GetColor("_EmissionColor");
            const float color[4] = {c.r, c.g, c.b, c.a};
            const float emission[4] = {e.r, e.g, e.b, m.shading() == Material::Shading::Lit ? 1.0f : 0.0f};
            std::copy_n(color, 4, inst.color);
            std::copy_n(emission, 4, inst.emission);
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
            std::copy_n(glm::value_ptr(normalMat), 9, inst.normal);
            d.instances.push_back(inst);
        }
        drawMeshes(d.textured);
        if (!d.instances.empty()) {
            glUseProgram(d.inst.id);
            glUniformMatrix4fv(d.inst.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(d.inst.Loc("uCamPos"), 1, glm::value_ptr(camPos));
            glUniform3f(d.inst.Loc("uLightDir"), toLight.x, toLight.y, toLight.z);
            glUniform3f(d.inst.Loc("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
            glUniform3f(d.inst.Loc("uAmbient"), amb.r, amb.g, amb.b);
            glUniform4f(d.inst.Loc("uFogColor"), fogC.r, fogC.g, fogC.b, fog ? 1.0f : 0.0f);
            glUniform2f(d.inst.Loc("uFogRange"), RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance());
            glBindBuffer(GL_ARRAY_BUFFER, d.instVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instances.size() * sizeof(InstanceData)), d.instances.data(), GL_STREAM_DRAW);
            size_t first = 0;
            for (const auto& [head, count] : groups) {
                const GpuMesh* g = d.Upload(head->renderer->mesh());
                if (g) {
                    glBindVertexArray(g->vao);
                    glBindBuffer(GL_ARRAY_BUFFER, d.instVbo);
                    const size_t base = first * sizeof(InstanceData);
                    const auto attrib = [&](GLuint loc, GLint n, size_t offset) {
                        glEnableVertexAttribArray(loc);
                        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + offset));
                        glVertexAttribDivisor(loc, 1);
                    };
                    for (GLuint col = 0; col < 4; ++col) attrib(3 + col, 4, offsetof(InstanceData, model) + col * 16);
                    attrib(7, 4, offsetof(InstanceData, color));
                    attrib(8, 4, offsetof(InstanceData, emission));
                    for (GLuint col = 0; col < 3; ++col) attrib(9 + col, 3, offsetof(InstanceData, normal) + col * 12);
                    glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
                    ++stats_.drawCalls;
                    stats_.meshes += static_cast<int>(count);
                }
                first += count;
            }
            glBindVertexArray(0);
            boundMesh = nullptr;
        }

        // Sprites: shadow blobs first (over the ground, under everything else).
        d.batches.clear();
        if (QualitySettings::shadows() != ShadowQuality::Disable) {
            SpriteBatch& b = d.Batch(Texture2D::SoftDisc().get(), false);
            for (BlobShadow* s : world.FindObjectsOfType<BlobShadow>()) {
                if (!s->isActiveAndEnabled()) continue;
                const Vector3 c = s->transform().position();
                const float r = s->radius * std::max(s->transform().lossyScale().x, s->transform().lossyScale().z);
                const Vector3 q[4] = {{c.x - r, s->groundY, c.z - r}, {c.x + r, s->groundY, c.z - r},
                                      {c.x + r, s->groundY, c.z + r}, {c.x - r, s->groundY, c.z + r}};
                PushQuad(b.vertices, q, {0, 0}, {1, 1}, {0.0f, 0.0f, 0.0f, s->opacity});
            }
        }
        const auto flushSprites = [&]() {
            glUseProgram(d.sprite.id);
            glUniformMatrix4fv(d.sprite.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(d.sprite.Loc("uCamPos"), 1, glm::value_ptr(camPos));
            glUniform4f(d.sprite.Loc("uFogColor"), fogC.r, fogC.g, fogC.b, fog ? 1.0f : 0.0f);
            glUniform2f(d.sprite.Loc("uFogRange"), RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance());
            glUniform1i(d.sprite.Loc("uTex"), 0);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            for (SpriteBatch& b : d.batches) {
                if (b.vertices.empty()) continue;
                if (b.additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glUniform1i(d.sprite.Loc("uAdditive"), b.additive ? 1 : 0);
                // Batches hold raw texture pointers of live shared textures for this frame only.
                const auto found = d.textures.find(b.texture);
                glBindTexture(GL_TEXTURE_2D, found == d.textures.end() ? 0 : found->second.id);
                d.Stream(b.vertices, true);
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
                ++stats_.drawCalls;
            }
            glDepthMask(GL_TRUE);
            glBindVertexArray(0);
            boundMesh = nullptr;
        };
        d.Texture(Texture2D::SoftDisc());
        flushSprites();

        // Transparent meshes, back to front.
        glUseProgram(d.mesh.id);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawMeshes(d.transparent);
        glDepthMask(GL_TRUE);

        // Text meshes and particles.
        d.batches.clear();
        if (const std::shared_ptr<Font> font = Font::Default()) {
            d.Texture(font->atlas());
            SpriteBatch& b = d.Batch(font->atlas().get(), false);
            for (TextMesh* t : world.FindObjectsOfType<TextMesh>()) {
                if (!t->isActiveAndEnabled() || t->text().empty()) continue;
                const float alignX = t->alignment == TextMesh::Alignment::Left ? 0.0f
                                     : t->alignment == TextMesh::Alignment::Center ? 0.5f : 1.0f;
                const std::vector<GlyphQuad> glyphs = font->Layout(t->text(), alignX);
                const Vector2 size = font->Measure(t->text());
                const int a = static_cast<int>(t->anchor);
                const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;  // 0 upper .. 1 lower
                // Box: x from -alignX * width, top at ascent of line one.
                const float boxLeft = -alignX * size.x;
                const float boxTop = font->ascent();
                const Vector2 shift{-(boxLeft + ax * size.x), -(boxTop - ay * size.y)};
                const float scale = t->characterSize / font->lineHeight();
                const Matrix4 m = t->transform().localToWorldMatrix();
                for (const GlyphQuad& g : glyphs) {
                    const Vector2 lo = (g.min + shift) * scale, hi = (g.max + shift) * scale;
                    const Vector3 q[4] = {Vector3(m * Vector4(lo.x, lo.y, 0, 1)), Vector3(m * Vector4(hi.x, lo.y, 0, 1)),
                                          Vector3(m * Vector4(hi.x, hi.y, 0, 1)), Vector3(m * Vector4(lo.x, hi.y, 0, 1))};
                    PushQuad(b.vertices, q, g.uvMin, g.uvMax, t->color);
                    ++stats_.glyphs;
                }
            }
        }
        for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
            if (!ps->gameObject().activeInHierarchy() || ps->particles().empty()) continue;
            const ParticleSystemRenderer* pr = ps->renderer();
            if (pr && (!pr->isActiveAndEnabled() || !pr->visible())) continue;
            static const Material fallback = [] {
                Material m("Particle", Material::Shading::Particle);
                m.SetBlend(Material::Blend::Alpha);
                return m;
            }();
            const Material& mat = pr ? pr->drawnMaterial() : fallback;
            const TexturePtr tex = mat.mainTexture() ? mat.mainTexture() : Texture2D::SoftDisc();
            d.Texture(tex);
            SpriteBatch& b = d.Batch(tex.get(), mat.blend() == Material::Blend::Additive);
            const Color tint = mat.color();
            const bool local = ps->simulationSpace == ParticleSystem::Space::Local;
            const Matrix4 m = local ? ps->transform().localToWorldMatrix() : Matrix4(1.0f);
            for (const Particle& p : ps->particles()) {
                const Vector3 c = local ? Vector3(m * Vector4(p.position, 1.0f)) : p.position;
                const float h = ps->CurrentSize(p) * 0.5f;
                const float rad = glm::radians(p.rotation);
                const Vector3 rx = (camRight * std::cos(rad) + camUp * std::sin(rad)) * h;
                const Vector3 ry = (camUp * std::cos(rad) - camRight * std::sin(rad)) * h;
                const Color pc = ps->CurrentColor(p);
                const Color col{pc.r * tint.r, pc.g * tint.g, pc.b * tint.b, pc.a * tint.a};
                const Vector3 q[4] = {c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry};
                PushQuad(b.vertices, q, {0, 0}, {1, 1}, col);
                ++stats_.particles;
            }
        }
        flushSprites();
    }

    // --- stretch the scene onto the window ------------------------------------
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, (sw == width_ && sh == height_) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);

    // --- interface at full resolution ------------------------------------------
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(d.ui.id);
    glUniform2f(d.ui.Loc("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(d.ui.Loc("uTex"), 0);
    const std::shared_ptr<Font> uiFont = Font::Default();
    for (ui::Canvas* canvas : InterfaceCanvases(world, cam)) {
        canvas->UpdateLayout();
        const float canvasScale = canvas->scaleFactor();
        std::optional<ui::WorldCanvasProjection> projection;
        if (canvas->renderMode() == ui::Canvas::RenderMode::WorldSpace) projection.emplace(*canvas, *cam);
        for (const ui::DrawItem& item : canvas->BuildDrawList()) {
            if (!item.graphic) continue;
            d.uiVerts.clear();
            TexturePtr tex;
            const auto* text = dynamic_cast<const ui::Text*>(item.graphic);
            if (text) {
                std::shared_ptr<Font> font = Resources::Load<Font>(text->font());
                if (!font) font = uiFont;
                if (!font) continue;
                tex = font->atlas();
                const std::vector<ui::TextRun> runs = text->Runs();
                std::string all;
                std::vector<std::pair<size_t, Color>> colourAt;  // run start byte, colour
                for (const ui::TextRun& r : runs) {
                    colourAt.emplace_back(all.size(), r.color);
                    all += r.text;
                }
                const ui::Rect rect = item.graphic->rectTransform() ? item.graphic->rectTransform()->ScreenRect() : ui::Rect{};
                const int a = static_cast<int>(text->alignment());
                const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
                const float scale = text->fontSize() * canvasScale / font->pixelHeight();
                if (rect.width > 0.0f) all = font->Wrap(all, rect.width / scale);
                const Vector2 size = font->Measure(all) * scale;
                const float originX = rect.x + ax * rect.width;
                const float top = rect.y + rect.height - ay * (rect.height - size.y);
                const float baseline = top - font->ascent() * scale;
                for (const GlyphQuad& g : font->Layout(all, ax)) {
                    Color c = item.kind == ui::DrawItem::Kind::Shadow ? item.color : text->drawColor();
                    if (item.kind != ui::DrawItem::Kind::Shadow)
                        for (const auto& [start, col] : colourAt)
                            if (g.byteIndex >= start) c = col;
                    const Vector2 lo{originX + g.min.x * scale + item.offset.x, baseline + g.min.y * scale + item.offset.y};
                    const Vector2 hi{originX + g.max.x * scale + item.offset.x, baseline + g.max.y * scale + item.offset.y};
                    const Vector3 q[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
                    PushQuad(d.uiVerts, q, g.uvMin, g.uvMax, c);
                    ++stats_.glyphs;
                }
            } else {
                if (const auto* img = dynamic_cast<const ui::Image*>(item.graphic); img && !img->sprite().empty())
                    tex = Resources::Load<Texture2D>(img->sprite());
                if (const auto* raw = dynamic_cast<const ui::RawImage*>(item.graphic); raw && !raw->texture().empty())
                    tex = Resources::Load<Texture2D>(raw->texture());
                d.uiScratch.clear();
                item.graphic->PopulateMesh(d.uiScratch);
                for (const ui::UIVertex& v : d.uiScratch) {
                    const Color c = item.kind == ui::DrawItem::Kind::Shadow ? item.color : v.color;
                    d.uiVerts.push_back({v.position.x + item.offset.x, v.position.y + item.offset.y, 0.0f, v.uv.x, v.uv.y, c.r, c.g, c.b, c.a});
                }
            }
            if (d.uiVerts.empty()) continue;
            if (projection && !ProjectToScreen(*projection, d.uiVerts)) continue;
            const ui::Material& m = item.material;
            const int comp = m.GetInt(ui::Material::kStencilComp, 0);
            if (comp == 0) {
                glDisable(GL_STENCIL_TEST);
            } else {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(StencilFunc(comp), m.GetInt(ui::Material::kStencil, 0), static_cast<GLuint>(m.GetInt(ui::Material::kStencilReadMask, 255)));
                const GLenum op = StencilOp(m.GetInt(ui::Material::kStencilOp, 0));
                glStencilOp(GL_KEEP, GL_KEEP, op);
                glStencilMask(static_cast<GLuint>(m.GetInt(ui::Material::kStencilWriteMask, 255)));
            }
            const bool colour = m.GetInt(ui::Material::kColorMask, 15) != 0;
            glColorMask(colour, colour, colour, colour);
            glBindTexture(GL_TEXTURE_2D, d.Texture(tex));
            d.Stream(d.uiVerts, false);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(d.uiVerts.size()));
            stats_.uiVertices += static_cast<int>(d.uiVerts.size());
            ++stats_.drawCalls;
        }
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    glBindVertexArray(0);

    if (query) {
        glEndQuery(GL_TIME_ELAPSED);
        inFlight_.push_back({query, 0.0});
    }
    const auto renderEnd = std::chrono::steady_clock::now();
    pendingCpu_ = std::chrono::duration<double, std::milli>(renderEnd - frameStart_).count();
    renderMs_ = std::chrono::duration<double, std::milli>(renderEnd - renderStart).count();
    if (!inFlight_.empty() && query) inFlight_.back().cpu = pendingCpu_;
    if (world.time().frameCount % 120 == 0) d.Collect();
}

void GlRenderer::EndFrame() {
    // Queries finish in order; take every one whose result is ready.
    constexpr size_t kHistory = 64;
    if (!gpuTimer_) {
        finished_.push_front({pendingCpu_, 0.0});
    }
    while (!inFlight_.empty()) {
        GLint ready = 0;
        glGetQueryObjectiv(inFlight_.front().query, GL_QUERY_RESULT_AVAILABLE, &ready);
        // Never let the queue grow without bound on a driver that stalls results.
        if (!ready && inFlight_.size() < 8) break;
        GLuint64 ns = 0;
        glGetQueryObjectui64v(inFlight_.front().query, GL_QUERY_RESULT, &ns);
        finished_.push_front({inFlight_.front().cpu, static_cast<double>(ns) / 1.0e6});
        resolvedGpu_.push_back(finished_.front().gpuFrameTime);
        freeQueries_.push_back(inFlight_.front().query);
        inFlight_.pop_front();
    }
    while (finished_.size() > kHistory) finished_.pop_back();
}

void GlRenderer::Capture() { captured_ = finished_; }

unsigned GlRenderer::GetLatest(unsigned count, FrameTiming* out) {
    unsigned n = 0;
    for (; n < count && n < captured_.size(); ++n) out[n] = captured_[n];
    return n;
}

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = width_;
    height = height_;
    rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(rgba.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&bottomUp[(height_ - 1 - y) * row], row, &rgba[y * row]);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine::desktop
