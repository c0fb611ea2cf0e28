/*
 * Creates the GL objects shared by the passes and moves each frame's data into them. `Build` runs
 * once and comes first: it compiles the programs, makes the buffers and measures how instance
 * ranges must be laid out. After that, the scene buffer is allocated on demand, and `Stream` and
 * `WriteWorldBlock` replace the contents of buffers whose names stay the same. Most calls leave
 * their objects bound, and the passes build on that.
 */
#include "engine/desktop/render/RenderDevice.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string_view>

namespace harrowmere_embedded {
// Generated from engine/desktop/shaders/.
std::string_view glsl_Prologue_glsl();
std::string_view glsl_Mesh_vert_glsl();
std::string_view glsl_Mesh_frag_glsl();
std::string_view glsl_Instanced_vert_glsl();
std::string_view glsl_Instanced_frag_glsl();
std::string_view glsl_Sprite_vert_glsl();
std::string_view glsl_Sprite_frag_glsl();
std::string_view glsl_Interface_vert_glsl();
std::string_view glsl_Interface_frag_glsl();
}  // namespace harrowmere_embedded

namespace engine::desktop {

namespace {

// The instanced program's block must hold what the frame lays out, and a
// range may start only at the driver's offset alignment.
bool MeasureInstanceBlock(GLuint program, int& alignment, std::string& error) {
    GLint size = 0;
    glGetActiveUniformBlockiv(program, glGetUniformBlockIndex(program, "Instances"), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    // A difference in size means the shader and `InstanceData` disagree on layout, and instances
    // would be read from the wrong bytes.
    if (size != static_cast<GLint>(kInstancesPerDraw * sizeof(InstanceData))) {
        error = "Instanced.vert.glsl: the instance block holds " + std::to_string(size) + " bytes, the renderer writes " +
                std::to_string(kInstancesPerDraw * sizeof(InstanceData));
        return false;
    }
    GLint bytes = 1;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &bytes);
    // A zero here would make the result below zero too. As an example, alignment 256 with 96-byte
    // instances has a common divisor of 32, giving 256 / 32 = 8 instances, or 768 bytes, three
    // times the alignment.
    bytes = std::max(bytes, 1);
    // The fewest instances whose bytes are a multiple of the alignment.
    alignment = bytes / static_cast<int>(std::gcd(static_cast<size_t>(bytes), sizeof(InstanceData)));
    return true;
}

}  // namespace

// Names never created are still 0, which GL ignores, so this also works after a failed `Build`.
// The cache deletes its own objects after this body, so the context must outlast both.
RenderDevice::~RenderDevice() {
    glDeleteBuffers(1, &worldBuffer);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteBuffers(1, &streamVbo);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
}

bool RenderDevice::Build(std::string& error) {
    namespace glsl = harrowmere_embedded;
    const std::string_view prologue = glsl::glsl_Prologue_glsl();
    // Stops at the first program that fails, before any buffer is made.
    if (!mesh.Build("Mesh", prologue, glsl::glsl_Mesh_vert_glsl(), glsl::glsl_Mesh_frag_glsl(), error) ||
        !instanced.Build("Instanced", prologue, glsl::glsl_Instanced_vert_glsl(), glsl::glsl_Instanced_frag_glsl(), error) ||
        !sprite.Build("Sprite", prologue, glsl::glsl_Sprite_vert_glsl(), glsl::glsl_Sprite_frag_glsl(), error) ||
        !ui.Build("Interface", prologue, glsl::glsl_Interface_vert_glsl(), glsl::glsl_Interface_frag_glsl(), error))
        return false;
    glGenBuffers(1, &worldBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, worldBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(WorldBlock), nullptr, GL_STREAM_DRAW);
    // Bound once for good: later writes give this same buffer new storage, so the binding point
    // keeps serving it.
    glBindBufferBase(GL_UNIFORM_BUFFER, ShaderProgram::kWorldBlock, worldBuffer);
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glGenBuffers(1, &instanceBuffer);
    // Needs the linked program, whose block size it reads.
    return MeasureInstanceBlock(instanced.id(), instanceAlignment, error);
}

// A change of size keeps the three names and replaces only their storage. The new contents are
// undefined until `ClearScene` clears the whole buffer.
void RenderDevice::EnsureSceneTarget(int w, int h) {
    if (sceneFbo && w == targetWidth && h == targetHeight) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    targetWidth = w;
    targetHeight = h;
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is a single level, so the filter must not ask for mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    // Depth only: the scene buffer has no stencil, and masks work in the window's own.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
}

// Each call replaces the previous vertices, so the draw must come before the next call. The
// stream's vertex array stays bound for that draw.
void RenderDevice::Stream(const std::vector<QuadVertex>& v, bool threeD) {
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(), GL_STREAM_DRAW);
    const auto attribute = [](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offset));
    };
    // Set on every call because the position's width varies. In 2D the z value is skipped, while
    // the stride stays a whole `QuadVertex`.
    attribute(0, threeD ? 3 : 2, offsetof(QuadVertex, x));
    attribute(1, 2, offsetof(QuadVertex, u));
    attribute(2, 4, offsetof(QuadVertex, r));
}

// Fresh storage each frame, as for the instances: the driver need not wait for last frame's draws.
void RenderDevice::WriteWorldBlock(const WorldBlock& block) {
    glBindBuffer(GL_UNIFORM_BUFFER, worldBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof block, &block, GL_STREAM_DRAW);
}

}  // namespace engine::desktop
