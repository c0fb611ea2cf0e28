#pragma once
// Triangle meshes. Front faces wind clockwise seen from outside in the
// engine's left-handed space (the outward normal is cross(b - a, c - a)).
// The primitives match the usual unit sizes: box 1 x 1 x 1, sphere of
// diameter 1, capsule and cylinder 2 high and 1 across, plane 10 x 10 on XZ
// facing +Y, quad 1 x 1 on XY facing -Z (towards a camera looking along +Z).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct MeshVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    // Replaces the geometry; indices past the vertex list are dropped with
    // their triangle, so a bad mesh can never make a backend read past it.
    void Set(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    std::uint64_t version() const { return version_; }
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

    // The shared, read-only primitive meshes.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    static std::shared_ptr<Mesh> Build(PrimitiveType type);

private:
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t version_ = 0;
    Vector3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
