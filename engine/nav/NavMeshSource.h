#pragma once
// Geometry for the navigation mesh, put on scene objects. Read in world
// space (the object's transform) when the mesh is built.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Walkable ground: a flat rectangle in the object's x-z plane, centred on
// the object (size x by z before scale), or a list of triangles in the
// object's local space (either winding).
class NavMeshSource : public Component {
public:
    enum class Kind { Rectangle, Triangles };
    Kind kind = Kind::Rectangle;
    Vector2 size{10.0f, 10.0f};
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle; out-of-range ones are skipped
};

// A box that agents walk around: its footprint is cut out of the mesh, widened
// by the agent radius.
class NavMeshObstacle : public Component {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

}  // namespace engine
