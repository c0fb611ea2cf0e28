#pragma once
// A piecewise cubic Bezier curve: control points p0 c0 c1 p1 c2 c3 p2 ...,
// so 3n + 1 points make n curves that pass through every third point.
//
// GetPoint(t) walks the whole spline as t goes from 0 to 1, each curve taking
// an equal share of t. t <= 0 answers the first point and t >= 1 the last,
// which is what length estimates that step past 1 rely on. Trailing points
// that do not complete a curve are ignored; a spline with fewer than four
// points answers its first point everywhere (the origin when it has none).
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace Oskvane::GameKit {

class BezierSpline {
public:
    BezierSpline() = default;
    explicit BezierSpline(std::vector<engine::Vector3> points) : points_(std::move(points)) {}

    const std::vector<engine::Vector3>& Points() const { return points_; }
    void SetPoints(std::vector<engine::Vector3> points) { points_ = std::move(points); }
    int CurveCount() const { return points_.size() < 4 ? 0 : static_cast<int>((points_.size() - 1) / 3); }

    engine::Vector3 GetPoint(float t) const;

private:
    std::vector<engine::Vector3> points_;
};

}  // namespace Oskvane::GameKit
