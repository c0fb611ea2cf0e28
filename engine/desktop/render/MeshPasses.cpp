// The mesh passes: textured opaque meshes one by one, untextured opaque
// meshes many copies to a draw, transparent meshes one by one.
#include <glm/gtc/type_ptr.hpp>

#include "engine/desktop/render/RenderDevice.h"
#include "engine/desktop/render/RenderPasses.h"
#include "engine/render/Renderer.h"

namespace engine::desktop {

namespace {

// With the mesh program in use; consecutive draws of one mesh keep its vertex array bound.
void DrawMeshList(RenderDevice& d, const std::vector<MeshDraw>& list, RenderStats& stats) {
    ShaderProgram& p = d.mesh;
    const GLint locModel = p.Loc("uModel"), locNormal = p.Loc("uNormalMat"), locColor = p.Loc("uColor"),
                locEmission = p.Loc("uEmission"), locLit = p.Loc("uLit"), locUv = p.Loc("uUvTransform");
    const Mesh* bound = nullptr;
    for (const MeshDraw& item : list) {
        const GpuMesh* g = d.cache.Upload(item.renderer->mesh());
        if (!g) continue;
        // When `Upload` refills a mesh it binds that mesh's own vertex array, so skipping the bind
        // for a repeated mesh still holds.
        if (item.mesh != bound) {
            glBindVertexArray(g->vao);
            bound = item.mesh;
        }
        const Material& m = item.renderer->drawnMaterial();
        // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2
        // turns the surface direction (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into
        // (0.5, 1, 0), whose dot product is still 0.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(locModel, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(locNormal, 1, GL_FALSE, glm::value_ptr(normalMat));
        const Color c = m.color();
        glUniform4f(locColor, c.r, c.g, c.b, c.a);
        const Color e = m.GetColor("_EmissionColor");
        glUniform3f(locEmission, e.r, e.g, e.b);
        glUniform1i(locLit, m.shading() == Material::Shading::Lit ? 1 : 0);
        const Vector2 sc = m.GetTextureScale("_MainTex"), off = m.mainTextureOffset();
        glUniform4f(locUv, sc.x, sc.y, off.x, off.y);
        glBindTexture(GL_TEXTURE_2D, d.cache.Texture(m.mainTexture()));
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.meshes;
    }
}

}  // namespace

// Sets the depth, culling and blending state that `DrawInstanced` uses without setting it again.
// `DrawTransparent` also relies on the depth test, the winding and the texture unit chosen here,
// so this pass runs first even when its list is empty.
void DrawOpaque(RenderDevice& d, RenderFrame& f) {
    d.mesh.Use();
    glUniform1i(d.mesh.Loc("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise here, the reverse of GL's default.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawMeshList(d, f.textured, f.stats);
}

void DrawInstanced(RenderDevice& d, RenderFrame& f) {
    if (f.instances.empty()) return;
    d.instanced.Use();
    // Fresh storage each frame, as for the world block.
    glBindBuffer(GL_UNIFORM_BUFFER, d.instanceBuffer);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(InstanceData)), f.instances.data(),
                 GL_STREAM_DRAW);
    for (const InstanceDraw& draw : f.instanceDraws) {
        const GpuMesh* g = d.cache.UploadRepeated(draw.renderer->mesh(), static_cast<int>(draw.count));
        if (!g) continue;
        // The range spans a whole block however few instances are drawn, as GL needs the full
        // block backed by storage. `draw.first` must therefore be a multiple of
        // `instanceAlignment`, and the instance array must reach a full block beyond it.
        glBindBufferRange(GL_UNIFORM_BUFFER, ShaderProgram::kInstanceBlock, d.instanceBuffer,
                          static_cast<GLintptr>(draw.first * sizeof(InstanceData)),
                          static_cast<GLsizeiptr>(kInstancesPerDraw * sizeof(InstanceData)));
        glBindVertexArray(g->vao);
        // Draws only the copies asked for: 5 copies of 36 indices make 180, though the vertex
        // array holds 8 copies.
        glDrawElements(GL_TRIANGLES, g->count * static_cast<GLsizei>(draw.count), GL_UNSIGNED_INT, nullptr);
        ++f.stats.drawCalls;
        f.stats.meshes += static_cast<int>(draw.count);
    }
    glBindVertexArray(0);
}

// Draws in list order, tested against the opaque depth but writing none, so one transparent mesh
// does not hide another drawn after it.
void DrawTransparent(RenderDevice& d, RenderFrame& f) {
    d.mesh.Use();
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawMeshList(d, f.transparent, f.stats);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::desktop
