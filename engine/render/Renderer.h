#pragma once
// Components that put something on screen. They hold only what a backend
// reads; headless runs keep them without ever drawing.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public Component {
public:
    // The material as authored, possibly shared with other renderers.
    const MaterialPtr& sharedMaterial() const { return shared_; }
    void SetSharedMaterial(MaterialPtr m) { shared_ = std::move(m); }
    // This renderer's own copy: made from the shared material on first use
    // (or after the shared material was replaced), then kept.
    Material& material();
    // The copy material() returns, without making one (null before the first use).
    const MaterialPtr& materialInstance() const { return instance_; }

    bool visible() const { return visible_; }  // the renderer's own switch, apart from `enabled`
    void SetVisible(bool v) { visible_ = v; }
    // The material the backend draws with (the shared one when unset: a default white).
    const Material& drawnMaterial() const;

private:
    MaterialPtr shared_;
    MaterialPtr instance_;
    bool visible_ = true;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type, MaterialPtr m = nullptr) : mesh_(Mesh::Primitive(type)) {
        SetSharedMaterial(std::move(m));
    }
    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr m) { mesh_ = std::move(m); }

private:
    MeshPtr mesh_;
};

// A soft dark disc on the ground under its object, the cheap shadow of
// units; switched off with the shadow quality.
class BlobShadow : public Component {
public:
    float radius = 0.5f;
    float groundY = 0.01f;  // world height of the ground under the object
    float opacity = 0.45f;
};

}  // namespace engine
