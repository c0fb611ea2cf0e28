/*
 * Looks up GPU copies by the address of their source and refills one only when it is missing or
 * out of date. For meshes, `Current` finds or creates the entry and says whether it may be used as
 * it is; if not, the caller builds the data and `Fill` sends it into the same GL names. Textures
 * follow the same path inside `Texture`, with the pixel format handled by the private `Upload`.
 * Entries hold their sources weakly, so the cache keeps no mesh or texture alive and `Collect` can
 * tell which are gone.
 */
#include "engine/desktop/render/GpuCache.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::desktop {

// Entries hold bare GL names that nothing else releases, so the three maps are walked here while
// the context is still current.
GpuCache::~GpuCache() {
    for (auto& [key, m] : meshes_) Delete(m);
    for (auto& [key, m] : repeated_) Delete(m);
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

// Leaves the names in the entry, so the caller must drop the entry afterwards.
void GpuCache::Delete(const GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

// Indexing the map creates a missing entry, so `entry` is set on both results. On false the caller
// must fill the buffers: the new version is already recorded, and the next call would take the old
// contents for current.
bool GpuCache::Current(std::unordered_map<const Mesh*, GpuMesh>& map, const std::shared_ptr<const Mesh>& m, GpuMesh*& entry) {
    GpuMesh& g = map[m.get()];
    entry = &g;
    // A new mesh can land on a freed mesh's address with the same version number; comparing the
    // locked source tells the two apart.
    if (g.vao && g.version == m->version() && !g.source.expired() && g.source.lock() == m) return true;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.source = m;
    g.version = m->version();
    return false;
}

namespace {

struct Attribute {
    GLuint location;
    GLint floats;
    size_t offset;
};

// Fills the entry's buffers and points its vertex array's attributes at them.
template <class Vertex>
void Fill(GpuMesh& g, const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
          std::initializer_list<Attribute> attributes, size_t indicesPerDraw) {
    // The vertex array comes first because it records both the index buffer binding and the
    // attribute pointers set below.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(a.offset));
    }
    // For a repeated mesh this is one copy's share, not the size of the index buffer.
    g.count = static_cast<GLsizei>(indicesPerDraw);
}

struct RepeatedVertex {
    Vector3 position, normal;
    float copy;
};

}  // namespace

const GpuMesh* GpuCache::Upload(const std::shared_ptr<const Mesh>& m) {
    if (!m || m->indices().empty()) return nullptr;
    GpuMesh* entry = nullptr;
    if (Current(meshes_, m, entry)) return entry;
    Fill(*entry, m->vertices(), m->indices(),
         {{0, 3, offsetof(MeshVertex, position)}, {1, 3, offsetof(MeshVertex, normal)}, {2, 2, offsetof(MeshVertex, uv)}},
         m->indices().size());
    return entry;
}

const GpuMesh* GpuCache::UploadRepeated(const std::shared_ptr<const Mesh>& m, int atLeast) {
    if (!m || m->indices().empty()) return nullptr;
    GpuMesh* entry = nullptr;
    if (Current(repeated_, m, entry) && entry->copies >= atLeast) return entry;
    // Taking the larger of the two keeps a changed mesh from shrinking. A request for 5 when 4 are
    // held builds 8, so a later request for 6 refills nothing.
    const int copies = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(atLeast, entry->copies))));
    entry->copies = copies;
    std::vector<RepeatedVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(m->vertices().size() * copies);
    indices.reserve(m->indices().size() * copies);
    for (int c = 0; c < copies; ++c) {
        // Shifts each copy's indices to its own vertices: with 4 vertices per mesh, copy 2 starts
        // at 8 and its index 3 becomes 11.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const MeshVertex& v : m->vertices()) vertices.push_back({v.position, v.normal, static_cast<float>(c)});
        for (const std::uint32_t i : m->indices()) indices.push_back(base + i);
    }
    Fill(*entry, vertices, indices,
         {{0, 3, offsetof(RepeatedVertex, position)}, {1, 3, offsetof(RepeatedVertex, normal)}, {3, 1, offsetof(RepeatedVertex, copy)}},
         m->indices().size());
    return entry;
}

GLuint GpuCache::Texture(const std::shared_ptr<Texture2D>& t) {
    const std::shared_ptr<Texture2D>& tex = t ? t : Texture2D::White();
    GpuTexture& g = textures_[tex.get()];
    // A hit returns without binding, so callers bind the returned name themselves.
    if (g.id && g.version == tex->version() && g.source.lock() == tex) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.source = tex;
    g.version = tex->version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-byte-per-pixel image 3
    // wide would be read 4 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Upload(*tex);
    const GLint filter = tex->filter() == Texture2D::Filter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = tex->wrap() == Texture2D::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so one without
    // them must be set.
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
            // Everything starts at 255 and only the alpha bytes are overwritten: pixel 1 goes to
            // byte 7.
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
    // The plain order is set too, since a refilled name may still carry the swizzle of an earlier
    // Alpha8 image.
    const GLint whiteAlpha[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED}, asIs[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alpha ? whiteAlpha : asIs);
#endif
}

// Neither uploads nor compares versions: the name stands for the contents last sent by `Texture`.
GLuint GpuCache::Find(const Texture2D* texture) const {
    const auto found = textures_.find(texture);
    return found == textures_.end() ? 0 : found->second.id;
}

// The GL objects are deleted inside the predicate, just before their entry is erased. Mesh
// pointers handed out earlier for those entries are invalid afterwards.
void GpuCache::Collect() {
    const auto gone = [](const auto& entry) {
        if (!entry.second.source.expired()) return false;
        Delete(entry.second);
        return true;
    };
    std::erase_if(meshes_, gone);
    std::erase_if(repeated_, gone);
    std::erase_if(textures_, [](const auto& entry) {
        if (!entry.second.source.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

}  // namespace engine::desktop
