/*
 * Checks the built-in shapes and the index filtering of Mesh on plain vertex data, without
 * drawing. A table of expected bounds is run against Mesh::Primitive, and the winding of each
 * triangle is compared with its vertex normals, while a hand-built index list goes through Set to
 * see which triangles stay.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {
void ExpectVec(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
}  // namespace

// Every primitive has the usual size, and each triangle faces the way its
// normals point (the renderer culls by winding).
TEST(Mesh, PrimitivesHaveUnitSizesAndOutwardWinding) {
    struct Case {
        PrimitiveType type;
        Vector3 min, max;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        const MeshPtr m = Mesh::Primitive(c.type);
        ASSERT_FALSE(m->indices().empty()) << m->name();
        ExpectVec(m->boundsMin(), c.min, m->name().c_str());
        ExpectVec(m->boundsMax(), c.max, m->name().c_str());
        const auto& v = m->vertices();
        const auto& idx = m->indices();
        int wrong = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vector3 face = glm::cross(v[idx[t + 1]].position - v[idx[t]].position, v[idx[t + 2]].position - v[idx[t]].position);
            const Vector3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
            // The cross product is twice the triangle's area long, so a collapsed triangle, as can
            // occur where a round shape closes at a point, has no usable direction and is not
            // counted. A dot product of exactly zero does count as wrong.
            if (glm::length(face) > 1e-7f && glm::dot(face, n) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << m->name();
    }
    // The quad faces a camera that looks along +Z.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->vertices()[0].normal, Vector3(0, 0, -1));
}

TEST(Mesh, SetDropsTrianglesThatIndexPastTheVertices) {
    Mesh m;
    std::vector<MeshVertex> v(3);
    v[1].position = {1, 0, 0};
    v[2].position = {0, 1, 0};
    m.Set(v, {0, 1, 2, 0, 1, 7, 2, 1});  // one good triangle, one bad, a stray pair
    EXPECT_EQ(m.indices(), (std::vector<std::uint32_t>{0, 1, 2}));
    // The bounds are taken per axis: (0,0,0), (1,0,0) and (0,1,0) give a maximum of (1,1,0), which
    // is none of the vertices.
    EXPECT_EQ(m.boundsMax(), Vector3(1, 1, 0));
}
