#pragma once
// The GPU copies of meshes and textures. A copy is made on first use and
// remade when its source's version changes or another object takes the
// source's address; `Collect` drops the copies whose source no longer exists.
// Keys are the sources' addresses, so a pointer from this frame finds its
// copy with `Find` without holding the source.
#include "engine/desktop/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::desktop {

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;  // indices (of one copy, for a repeated mesh)
    int copies = 1;     // for a repeated mesh
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The mesh's vertex array (positions 0, normals 1, uvs 2); none for an empty mesh.
    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    // The mesh at least `copies` times over in one vertex array (positions 0,
    // normals 1, the copy's index 3), the copies' indices one after another:
    // drawing n × count indices draws the first n copies. The copies grow by
    // powers of two as draws ask for more, so a mesh drawn once keeps one.
    const GpuMesh* UploadRepeated(const std::shared_ptr<const Mesh>& mesh, int copies);
    // The texture's GL name; a null texture is plain white.
    GLuint Texture(const std::shared_ptr<Texture2D>& texture);
    // The GL name of a texture uploaded before, 0 when there is none.
    GLuint Find(const Texture2D* texture) const;
    void Collect();

private:
    struct GpuTexture {
        std::weak_ptr<const Texture2D> source;
        std::uint64_t version = 0;
        GLuint id = 0;
    };
    static void Delete(const GpuMesh& m);
    // The entry for `mesh` in `map`, true when its copy is current.
    static bool Current(std::unordered_map<const Mesh*, GpuMesh>& map, const std::shared_ptr<const Mesh>& mesh, GpuMesh*& entry);
    static void Upload(const Texture2D& texture);

    std::unordered_map<const Mesh*, GpuMesh> meshes_, repeated_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
};

}  // namespace engine::desktop
