#include "engine/desktop/render/GpuCache.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::desktop {

GpuCache::~GpuCache() {
    for (auto& [key, m] : meshes_) Delete(m);
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

void GpuCache::Delete(const GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

const GpuMesh* GpuCache::Upload(const std::shared_ptr<const Mesh>& m) {
    if (!m || m->indices().empty()) return nullptr;
    GpuMesh& g = meshes_[m.get()];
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices().size() * sizeof(MeshVertex)), m->vertices().data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices().size() * sizeof(std::uint32_t)),
                 m->indices().data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
    g.count = static_cast<GLsizei>(m->indices().size());
    return &g;
}

GLuint GpuCache::Texture(const std::shared_ptr<Texture2D>& t) {
    const std::shared_ptr<Texture2D>& tex = t ? t : Texture2D::White();
    GpuTexture& g = textures_[tex.get()];
    if (g.id && g.version == tex->version() && g.source.lock() == tex) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.source = tex;
    g.version = tex->version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Upload(*tex);
    const GLint filter = tex->filter() == Texture2D::Filter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = tex->wrap() == Texture2D::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

// Alpha8 goes up as one red channel that the sampler reads as white with that
// alpha; WebGL 2 has no swizzle, so there it goes up as white RGBA.
void GpuCache::Upload(const Texture2D& tex) {
    const bool alpha = tex.format() == Texture2D::Format::Alpha8;
    if constexpr (kGles) {
        if (alpha) {
            std::vector<std::uint8_t> rgba(tex.pixels().size() * 4, 255);
            for (size_t i = 0; i < tex.pixels().size(); ++i) rgba[i * 4 + 3] = tex.pixels()[i];
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            return;
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.pixels().data());
        return;
    }
#ifndef HARROWMERE_GLES
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, tex.width(), tex.height(), 0, alpha ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, tex.pixels().data());
    const GLint whiteAlpha[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED}, asIs[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alpha ? whiteAlpha : asIs);
#endif
}

GLuint GpuCache::Find(const Texture2D* texture) const {
    const auto found = textures_.find(texture);
    return found == textures_.end() ? 0 : found->second.id;
}

void GpuCache::Collect() {
    std::erase_if(meshes_, [](const auto& entry) {
        if (!entry.second.source.expired()) return false;
        Delete(entry.second);
        return true;
    });
    std::erase_if(textures_, [](const auto& entry) {
        if (!entry.second.source.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

}  // namespace engine::desktop
