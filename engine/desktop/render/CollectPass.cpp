// The collect pass: what the scene passes draw, read from the world before
// any GL call. Mesh renderers the camera cannot show are left out here.
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/desktop/render/RenderFrame.h"
#include "engine/desktop/render/RenderPasses.h"
#include "engine/render/Lighting.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine::desktop {

namespace {

void CollectCamera(const Camera& cam, RenderFrame& f) {
    f.hasCamera = true;
    f.camera = &cam;
    f.background = cam.backgroundColor();
    // World to camera first, then projection: the matrices apply right to left.
    f.world.viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    f.world.cameraPosition = cam.transform().position();
    f.cameraForward = cam.transform().forward();
    f.cameraRight = cam.transform().right();
    f.cameraUp = cam.transform().up();
}

void CollectLightAndFog(WorldBlock& s) {
    const Light* light = Light::Main();
    // The vector points from the surface towards the light, hence the minus. Without a light a
    // fixed direction keeps it a valid unit vector, while the light's colour below becomes black.
    s.toLight = light ? -glm::normalize(light->direction()) : glm::normalize(Vector3(0.3f, 1.0f, -0.4f));
    const Color lc = light ? light->color : Color(0.0f, 0.0f, 0.0f, 1.0f);
    const float li = light ? light->intensity : 0.0f;
    s.lightColor = {lc.r * li, lc.g * li, lc.b * li};
    const Color amb = RenderSettings::ambientLight();
    s.ambient = {amb.r, amb.g, amb.b};
    const Color fog = RenderSettings::fogColor();
    // The fourth component is the fog switch, 1 or 0, not an opacity.
    s.fogColor = {fog.r, fog.g, fog.b, RenderSettings::fog() ? 1.0f : 0.0f};
    s.fogRange = {RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance()};
}

// The shaders fog by each vertex's distance from the camera, and past the
// fog's end a surface is exactly the fog's colour: hidden, where that is the
// camera's background too.
float VisibleDistance(const RenderFrame& f) {
    // The colours must match exactly; otherwise a fully fogged mesh would still show as a
    // silhouette against the background.
    const bool fogHidesAll = RenderSettings::fog() && f.background.r == f.world.fogColor.r &&
                             f.background.g == f.world.fogColor.g && f.background.b == f.world.fogColor.b;
    // The larger value covers a fog end set below its start. 0 means fog gives no reason to cull
    // by distance.
    return fogHidesAll ? std::max(f.world.fogRange.y, f.world.fogRange.x) : 0.0f;
}

// Opaque by mesh (fewest rebinds) then near to far; transparent far to near.
void CollectMeshes(const World& world, RenderFrame& f) {
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->visible() || !r->mesh()) continue;
        const Matrix4 model = r->transform().localToWorldMatrix();
        if (!f.view.MayShow(r->mesh()->boundsMin(), r->mesh()->boundsMax(), model)) {
            ++f.stats.culled;
            continue;
        }
        // Depth along the view direction to the mesh's origin, not straight-line distance: an
        // object 3 to the right and 4 ahead gets 4, not 5.
        const float dist = glm::dot(Vector3(model[3]) - f.world.cameraPosition, f.cameraForward);
        const MeshDraw draw{r, r->mesh().get(), model, dist};
        (r->drawnMaterial().transparent() ? f.transparent : f.opaque).push_back(draw);
    }
    // SplitOpaque compares each mesh only with the last draw's, so equal meshes must be adjacent
    // for instancing to work.
    std::sort(f.opaque.begin(), f.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.distance < b.distance;
    });
    std::sort(f.transparent.begin(), f.transparent.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
}

InstanceData Instance(const MeshDraw& item, const Material& m) {
    InstanceData inst;
    std::copy_n(glm::value_ptr(item.model), 16, inst.model);
    const Color c = m.color();
    const Color e = m.GetColor("_EmissionColor");
    const float color[4] = {c.r, c.g, c.b, c.a};
    // The fourth component tells lit materials (1) from the others (0).
    const float emission[4] = {e.r, e.g, e.b, m.shading() == Material::Shading::Lit ? 1.0f : 0.0f};
    std::copy_n(color, 4, inst.color);
    std::copy_n(emission, 4, inst.emission);
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // multiplies the normal's x by 0.5. The model's 3x3 part must be invertible.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
    for (int col = 0; col < 3; ++col) {
        // Each column takes four floats, the last one padding.
        std::copy_n(glm::value_ptr(normalMat[col]), 3, inst.normal + 4 * col);
        inst.normal[4 * col + 3] = 0.0f;
    }
    return inst;
}

// Textured opaque meshes keep a draw each; the rest become instances, cut
// into draws of one mesh and at most kInstancesPerDraw.
void SplitOpaque(RenderFrame& f) {
    for (const MeshDraw& item : f.opaque) {
        const Material& m = item.renderer->drawnMaterial();
        if (m.mainTexture()) {
            f.textured.push_back(item);
            continue;
        }
        if (f.instanceDraws.empty() || f.instanceDraws.back().mesh != item.mesh ||
            f.instanceDraws.back().count == kInstancesPerDraw) {
            const size_t align = static_cast<size_t>(f.instanceAlignment);
            // Rounds the next draw's start up to the alignment: 5 instances at alignment 4 give (5
            // + 3) / 4 * 4 = 8, leaving three unused entries. The alignment must not be 0; Render
            // sets it before collecting.
            f.instances.resize((f.instances.size() + align - 1) / align * align);
            f.instanceDraws.push_back({item.renderer, item.mesh, f.instances.size(), 0});
        }
        ++f.instanceDraws.back().count;
        f.instances.push_back(Instance(item, m));
    }
    // Pads the end so a full kInstancesPerDraw block can be read from any draw's start. No draw
    // exceeds that count, so this never cuts instances off.
    if (!f.instanceDraws.empty()) f.instances.resize(f.instanceDraws.back().first + kInstancesPerDraw);
}

}  // namespace

// Without a main camera nothing is collected, and Render skips the scene's draw passes. The order
// matters: the view volume needs the camera's matrix and background and the fog, culling needs the
// volume, and splitting needs the sorted list.
void CollectDraws(const World& world, RenderFrame& frame) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    CollectCamera(*cam, frame);
    CollectLightAndFog(frame.world);
    frame.view = ViewVolume(frame.world.viewProj, frame.world.cameraPosition, VisibleDistance(frame));
    CollectMeshes(world, frame);
    SplitOpaque(frame);
}

}  // namespace engine::desktop
