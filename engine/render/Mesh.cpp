/*
 * Generates the primitive meshes and checks geometry on its way into a Mesh. The shape functions
 * append vertices and triangles to a Builder, whose Tri settles the winding from the normals, so
 * callers may list corners in either direction. Build then moves the Builder's vectors into Set,
 * which filters triangles, measures the bounds and raises the version. Primitive builds all six
 * shapes on its first call and shares them afterwards.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> i;

    std::uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        v.push_back({p, n, uv});
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Winds the triangle so its face normal agrees with the vertex normals.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // For the plane's first triangle the edges are (10, 0, 0) and (10, 0, 10), so face is (0,
        // -100, 0). Against the summed normals (0, 3, 0) the dot product is -300, so b and c are
        // swapped and the triangle faces up.
        const Vector3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        const Vector3 n = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        i.insert(i.end(), {a, b, c});
    }
    // Corners must run around the outline, since the two triangles share the diagonal from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A grid of (cols + 1) x (rows + 1) vertices from `at(u, v)`, u and v in [0, 1].
    void Grid(int cols, int rows, const std::function<void(float, float, Vector3&, Vector3&)>& at) {
        // Indices count from the vertices already present, which lets several shapes share one
        // Builder, as the capsule does.
        const auto base = static_cast<std::uint32_t>(v.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                // Both counts must be at least 1, as they are divisors. On a closed shape the last
                // column repeats the first one's positions but has u = 1, so the texture does not
                // run backwards across the seam.
                const float u = static_cast<float>(c) / cols, w = static_cast<float>(r) / rows;
                Vector3 p, n;
                at(u, w, p, n);
                Add(p, n, {u, w});
            }
        const auto stride = static_cast<std::uint32_t>(cols + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const std::uint32_t a = base + r * stride + c;
                Quad(a, a + 1, a + 1 + stride, a + stride);
            }
    }
    // Adds its own rim vertices because a cap's normals point along Y while the tube's point
    // outwards. The sign of ny also decides, through Tri, which side is the front.
    void Disc(float y, float radius, float ny, int segments) {
        const std::uint32_t centre = Add({0.0f, y, 0.0f}, {0.0f, ny, 0.0f}, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(v.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * s / segments;
            Add({std::cos(a) * radius, y, std::sin(a) * radius}, {0.0f, ny, 0.0f},
                {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
        }
        for (int s = 0; s < segments; ++s) Tri(centre, first + s, first + s + 1);
    }
};

void BuildBox(Builder& b) {
    const std::array<Vector3, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        const Vector3 t = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // t must not be parallel to n, or this product is zero and the face collapses. For +X, t
        // is +Y and s is +Z, so corner a is (0.5, -0.5, -0.5).
        const Vector3 s = glm::cross(n, t);
        const Vector3 c = n * 0.5f;
        const std::uint32_t a = b.Add(c - s * 0.5f - t * 0.5f, n, {0, 0});
        const std::uint32_t d = b.Add(c + s * 0.5f - t * 0.5f, n, {1, 0});
        const std::uint32_t e = b.Add(c + s * 0.5f + t * 0.5f, n, {1, 1});
        const std::uint32_t f = b.Add(c - s * 0.5f + t * 0.5f, n, {0, 1});
        b.Quad(a, d, e, f);
    }
}

void BuildSphere(Builder& b, float radius, float yOffset, float latFrom, float latTo, int cols, int rows) {
    b.Grid(cols, rows, [&](float u, float w, Vector3& p, Vector3& n) {
        const float lat = latFrom + (latTo - latFrom) * w;  // -pi/2 bottom .. pi/2 top
        const float lon = 2.0f * kPi * u;
        n = {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        p = n * radius + Vector3(0.0f, yOffset, 0.0f);
    });
}

void BuildTube(Builder& b, float radius, float y0, float y1, int cols) {
    b.Grid(cols, 1, [&](float u, float w, Vector3& p, Vector3& n) {
        const float lon = 2.0f * kPi * u;
        n = {std::cos(lon), 0.0f, std::sin(lon)};
        p = n * radius + Vector3(0.0f, y0 + (y1 - y0) * w, 0.0f);
    });
}
}  // namespace

void Mesh::Set(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    // An incomplete last triangle is dropped too: 7 indices leave two triangles. The loop must run
    // before vertices is moved from, because it checks against its size.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size())
            continue;
        kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    // Starts at a real vertex, not the origin, so a mesh far from zero gets tight bounds. Vertices
    // that no triangle uses still count.
    boundsMin_ = boundsMax_ = vertices_.empty() ? Vector3(0.0f) : vertices_.front().position;
    for (const MeshVertex& mv : vertices_) {
        boundsMin_ = glm::min(boundsMin_, mv.position);
        boundsMax_ = glm::max(boundsMax_, mv.position);
    }
    // Rises on every Set, even with equal data, so a cached copy can be recognised as stale by its
    // version.
    ++version_;
}

std::shared_ptr<Mesh> Mesh::Build(PrimitiveType type) {
    Builder b;
    std::string name;
    switch (type) {
    case PrimitiveType::Box:
        name = "Box";
        BuildBox(b);
        break;
    case PrimitiveType::Sphere:
        name = "Sphere";
        BuildSphere(b, 0.5f, 0.0f, -kPi / 2, kPi / 2, 12, 8);
        break;
    case PrimitiveType::Capsule:
        name = "Capsule";
        // The domes meet the tube at y = 0.5 and -0.5 with the same 12 columns and horizontal
        // normals, so the joins shade smoothly. The total height is 0.5 + 1 + 0.5 = 2.
        BuildSphere(b, 0.5f, 0.5f, 0.0f, kPi / 2, 12, 3);
        BuildTube(b, 0.5f, -0.5f, 0.5f, 12);
        BuildSphere(b, 0.5f, -0.5f, -kPi / 2, 0.0f, 12, 3);
        break;
    case PrimitiveType::Cylinder:
        name = "Cylinder";
        BuildTube(b, 0.5f, -1.0f, 1.0f, 20);
        b.Disc(1.0f, 0.5f, 1.0f, 20);
        b.Disc(-1.0f, 0.5f, -1.0f, 20);
        break;
    case PrimitiveType::Plane: {
        name = "Plane";
        const Vector3 n{0, 1, 0};
        const std::uint32_t a = b.Add({-5, 0, -5}, n, {0, 0});
        const std::uint32_t c = b.Add({5, 0, -5}, n, {1, 0});
        const std::uint32_t d = b.Add({5, 0, 5}, n, {1, 1});
        const std::uint32_t e = b.Add({-5, 0, 5}, n, {0, 1});
        b.Quad(a, c, d, e);
        break;
    }
    case PrimitiveType::Quad: {
        name = "Quad";
        const Vector3 n{0, 0, -1};
        const std::uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
        const std::uint32_t c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
        const std::uint32_t d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
        const std::uint32_t e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
        b.Quad(a, c, d, e);
        break;
    }
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->Set(std::move(b.v), std::move(b.i));
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // The order must match PrimitiveType, whose value is the index. C++ initialises the static
    // once, even when several threads call.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        Build(PrimitiveType::Box),      Build(PrimitiveType::Sphere), Build(PrimitiveType::Capsule),
        Build(PrimitiveType::Cylinder), Build(PrimitiveType::Plane),  Build(PrimitiveType::Quad)};
    return meshes[static_cast<size_t>(type)];
}

}  // namespace engine
