/*
 * Gives interface graphics their hit test, their stencil settings under masks and their basic
 * quad. Each mask owns one stencil bit, chosen by the number of active masks above it, and a
 * graphic draws only where the bits of all masks counted for it are set. UnmaskMaterial later
 * takes a mask's bit out again, so it must derive the same bit as materialForRendering. Raycast
 * walks the same parents, which keeps clipped areas from taking pointer hits.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

constexpr int kMaxMaskDepth = 8;  // bits of the stencil buffer
constexpr int kStencilKeep = 0, kStencilZero = 1, kStencilReplace = 2;

bool IsActiveMask(const GameObject& go) {
    const Mask* m = go.GetComponent<Mask>();
    return m && m->isActiveAndEnabled();
}

}  // namespace

Color operator*(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

int Graphic::MaskDepth() const {
    int depth = 0;
    // Starts at the parent, so a mask on this object does not count towards its own depth.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (IsActiveMask(t->gameObject())) ++depth;
    return depth;
}

bool Graphic::InsideMasks(const Vector2& screenPoint) const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const Mask* m = t->gameObject().GetComponent<Mask>();
        if (m && m->isActiveAndEnabled() && !m->Contains(screenPoint)) return false;
    }
    return true;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint) && InsideMasks(screenPoint);
}

Material Graphic::materialForRendering() const {
    Material m = material_;
    // The limit of 7 keeps the highest bit at 1 << 7 = 128, within the eight stencil bits.
    const int depth = std::min(MaskDepth(), kMaxMaskDepth - 1);
    if (IsActiveMask(gameObject())) {
        // Writes its own bit where the masks above already let it draw.
        const int bit = 1 << depth;
        const Mask* mask = GetComponent<Mask>();
        // At depth 2 bit is 4: the reference is 7, the read mask 3 and the write mask 4. The test
        // compares only the two outer masks' bits, and a pass adds bit 4 without touching theirs.
        m.SetInt(Material::kStencil, bit | (bit - 1));
        m.SetInt(Material::kStencilOp, kStencilReplace);
        m.SetInt(Material::kStencilComp,
                 static_cast<int>(depth == 0 ? CompareFunction::Always : CompareFunction::Equal));
        m.SetInt(Material::kStencilReadMask, bit - 1);
        m.SetInt(Material::kStencilWriteMask, bit);
        m.SetInt(Material::kColorMask, mask->showMaskGraphic() ? 15 : 0);
    } else if (depth > 0) {
        // At depth 2 ref is 3, so pixels pass only where both masks have written their bits. The
        // zero write mask leaves the stencil as it was.
        const int ref = (1 << depth) - 1;
        m.SetInt(Material::kStencil, ref);
        m.SetInt(Material::kStencilOp, kStencilKeep);
        m.SetInt(Material::kStencilComp, static_cast<int>(CompareFunction::Equal));
        m.SetInt(Material::kStencilReadMask, ref);
        m.SetInt(Material::kStencilWriteMask, 0);
    }
    return m;
}

Material UnmaskMaterial(const Graphic& maskGraphic) {
    Material m = maskGraphic.material();
    const int depth = std::min(maskGraphic.MaskDepth(), kMaxMaskDepth - 1);
    const int bit = 1 << depth;
    // An outermost mask has no bits above it to preserve, so the whole stencil is zeroed under its
    // graphic.
    if (depth == 0) {
        m.SetInt(Material::kStencil, 1);
        m.SetInt(Material::kStencilOp, kStencilZero);
        m.SetInt(Material::kStencilComp, static_cast<int>(CompareFunction::Always));
        m.SetInt(Material::kStencilReadMask, 255);
        m.SetInt(Material::kStencilWriteMask, 255);
    } else {
        // The reference lacks the mask's own bit, so replacing through a write mask of that bit
        // clears it. At depth 2, writing 3 through mask 4 stores 0 there and keeps bits 1 and 2.
        m.SetInt(Material::kStencil, bit - 1);
        m.SetInt(Material::kStencilOp, kStencilReplace);
        m.SetInt(Material::kStencilComp, static_cast<int>(CompareFunction::Equal));
        m.SetInt(Material::kStencilReadMask, bit - 1);
        m.SetInt(Material::kStencilWriteMask, bit);
    }
    m.SetInt(Material::kColorMask, 0);
    return m;
}

void Graphic::AddQuad(std::vector<UIVertex>& out, const Vector3 corners[4], const Vector2& uvMin,
                      const Vector2& uvMax, const Color& c) const {
    const UIVertex v[4] = {
        {Vector2(corners[0]), {uvMin.x, uvMin.y}, c},
        {Vector2(corners[1]), {uvMin.x, uvMax.y}, c},
        {Vector2(corners[2]), {uvMax.x, uvMax.y}, c},
        {Vector2(corners[3]), {uvMax.x, uvMin.y}, c},
    };
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 2, 3, 0}) out.push_back(v[i]);
}

void Graphic::PopulateMesh(std::vector<UIVertex>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Vector3 corners[4];
    rt->GetScreenCorners(corners);
    AddQuad(out, corners, Vector2(0.0f), Vector2(1.0f), drawColor());
}

}  // namespace engine::ui
