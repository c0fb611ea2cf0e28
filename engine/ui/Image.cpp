#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// A point of the rect given in normalised coordinates, through its corners
// (bottom-left, top-left, top-right, bottom-right), so rotation and scale hold.
Vector2 PointAt(const Vector3 c[4], float u, float v) {
    const Vector3 bottom = c[0] + (c[3] - c[0]) * u;
    const Vector3 top = c[1] + (c[2] - c[1]) * u;
    return Vector2(bottom + (top - bottom) * v);
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::PopulateMesh(std::vector<UIVertex>& out) const {
    if (type_ != Type::Filled) {
        Graphic::PopulateMesh(out);
        return;
    }
    if (fillAmount_ <= 0.0f || !rectTransform()) return;
    if (fillMethod_ == FillMethod::Radial360)
        PopulateRadialFill(out);
    else
        PopulateLinearFill(out);
}

void Image::PopulateLinearFill(std::vector<UIVertex>& out) const {
    Vector3 c[4];
    rectTransform()->GetScreenCorners(c);
    const bool fromFar = fillOrigin_ == 1;  // Right or Top
    const float t0 = fromFar ? 1.0f - fillAmount_ : 0.0f;
    const float t1 = fromFar ? 1.0f : fillAmount_;
    Vector2 uvMin(0.0f), uvMax(1.0f);
    if (fillMethod_ == FillMethod::Horizontal) {
        uvMin.x = t0;
        uvMax.x = t1;
    } else {
        uvMin.y = t0;
        uvMax.y = t1;
    }
    const Vector3 q[4] = {
        Vector3(PointAt(c, uvMin.x, uvMin.y), 0.0f),
        Vector3(PointAt(c, uvMin.x, uvMax.y), 0.0f),
        Vector3(PointAt(c, uvMax.x, uvMax.y), 0.0f),
        Vector3(PointAt(c, uvMax.x, uvMin.y), 0.0f),
    };
    AddQuad(out, q, uvMin, uvMax, drawColor());
}

void Image::PopulateRadialFill(std::vector<UIVertex>& out) const {
    Vector3 c[4];
    rectTransform()->GetScreenCorners(c);
    constexpr float kDeg = 3.14159265358979f / 180.0f;
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    const float sweep = 360.0f * fillAmount_;
    const float dir = fillClockwise_ ? -1.0f : 1.0f;  // y up: clockwise turns the angle down

    // Sweep angles: the ends, plus every rect corner in between so the pie's
    // rim follows the rect's edges.
    std::vector<float> angles{0.0f};
    for (float corner = 45.0f; corner < 360.0f; corner += 90.0f) {
        // Distance along the sweep from the start to this corner.
        float along = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (along > 0.0f && along < sweep) angles.push_back(along);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());

    const Color col = drawColor();
    const auto rim = [&](float along) {
        const float a = (start + dir * along) * kDeg;
        const Vector2 d(std::cos(a), std::sin(a));
        const Vector2 p = d / std::max(std::abs(d.x), std::abs(d.y));
        const Vector2 uv = p * 0.5f + Vector2(0.5f);
        return UIVertex{PointAt(c, uv.x, uv.y), uv, col};
    };
    const UIVertex centre{PointAt(c, 0.5f, 0.5f), Vector2(0.5f), col};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] - angles[i] <= 0.0f) continue;
        out.push_back(centre);
        out.push_back(rim(angles[i]));
        out.push_back(rim(angles[i + 1]));
    }
}

}  // namespace engine::ui
