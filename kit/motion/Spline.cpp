/*
 * Maps t to one cubic curve and a local parameter, then blends that curve's four control points
 * with the Bernstein weights.
 */
#include "kit/motion/Spline.h"

#include <cmath>

namespace Oskvane::GameKit {

engine::Vector3 BezierSpline::GetPoint(float t) const {
    if (points_.empty()) return engine::Vector3(0.0f);
    const int curves = CurveCount();
    if (curves == 0 || !(t > 0.0f)) return points_.front();  // NaN lands here too
    if (t >= 1.0f) return points_[static_cast<size_t>(curves) * 3];

    // Seven points make two curves: t 0.75 scales to 1.5, which is curve 1 at u 0.5, using points
    // 3 to 6.
    const float scaled = t * static_cast<float>(curves);
    int curve = static_cast<int>(std::floor(scaled));
    // Rounding can lift a t just below 1 to the curve count, which would read past the last point.
    if (curve >= curves) curve = curves - 1;
    const float u = scaled - static_cast<float>(curve);
    const float v = 1.0f - u;

    const size_t i = static_cast<size_t>(curve) * 3;
    return v * v * v * points_[i] + 3.0f * v * v * u * points_[i + 1] + 3.0f * v * u * u * points_[i + 2] +
           u * u * u * points_[i + 3];
}

}  // namespace Oskvane::GameKit
