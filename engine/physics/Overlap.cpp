/*
 * Decides whether two volumes touch and where a ray first enters one. A Round is a segment with a
 * radius, a sphere when its ends coincide; a Box is a centre, half extents and three perpendicular
 * unit axes. Touch tests widen the reach by `slop`, and most distances are compared squared to
 * save roots. The ray tests expect a unit direction, report no hit for a start inside the volume,
 * and write `t` and `normal` only on a hit.
 */
#include "engine/physics/Overlap.h"

#include <algorithm>
#include <cmath>

namespace engine::overlap {

// Finds s and t in 0..1, the positions along each segment, and returns the squared gap. For
// (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s clamps from 1.5 to 1 and t from -0.5 to 0, giving 2.
float SegmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    // Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
    constexpr float kEps = 1e-12f;
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEps && e <= kEps) return glm::dot(r, r);
    // A segment of no length is a point, and dividing by its squared length would fail; the point
    // is projected onto the other segment instead.
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally close, so
            // s starts at 0 and the steps below settle t.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the segment it is pinned to that end, and s must be found again for
            // the pinned point.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

bool Touch(const Round& x, const Round& y, float slop) {
    const float reach = x.radius + y.radius + slop;
    return SegmentSegmentDistance2(x.a, x.b, y.a, y.b) <= reach * reach;
}

namespace {
// Squared distance from a point in box space to the box.
float PointBox2(const Vector3& p, const Vector3& half) {
    // Taking absolute values folds the box onto one corner, and negative excess means inside on
    // that axis. With half (1,1,1), the point (3,0,-2) gives (2,0,1), so 5; a point inside gives
    // 0.
    const Vector3 d = glm::max(glm::abs(p) - half, Vector3(0.0f));
    return glm::dot(d, d);
}
}  // namespace

bool Touch(const Round& x, const Box& y, float slop) {
    // The axes are orthonormal, so the transpose is the inverse and lengths, the radius included,
    // carry over unchanged.
    const glm::mat3 toLocal = glm::transpose(y.axes);
    const Vector3 a = toLocal * (x.a - y.centre);
    const Vector3 b = toLocal * (x.b - y.centre);
    const float reach = x.radius + slop;
    const float reach2 = reach * reach;
    // The distance from the segment to the box is convex along the segment:
    // a golden-section search finds its minimum.
    float lo = 0.0f, hi = 1.0f;
    auto at = [&](float t) { return PointBox2(a + (b - a) * t, y.half); };
    if (at(0.0f) <= reach2 || at(1.0f) <= reach2) return true;
    // Both ends coincide and have just missed, so a sphere is settled here.
    if (glm::dot(b - a, b - a) < 1e-12f) return false;
    constexpr float kRatio = 0.6180340f;
    // The probes sit at about 0.382 and 0.618 of the interval. After either cut, one old probe
    // lands on a probe position of the new interval, so each pass needs only one new distance.
    float m1 = hi - kRatio * (hi - lo), m2 = lo + kRatio * (hi - lo);
    float f1 = at(m1), f2 = at(m2);
    // Each pass keeps 0.618 of the interval, so the width limit is met after about 24 passes; 40
    // is a backstop. Any probe within reach ends the search, as only touching matters, not the
    // true minimum.
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        if (f1 <= reach2 || f2 <= reach2) return true;
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - kRatio * (hi - lo);
            f1 = at(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + kRatio * (hi - lo);
            f2 = at(m2);
        }
    }
    return std::min(f1, f2) <= reach2;
}

bool Touch(const Box& x, const Box& y, float slop) {
    // Separating axes (Gottschalk): 3 + 3 face normals and 9 edge crossings.
    constexpr float kParallel = 1e-6f;
    const Vector3 t = y.centre - x.centre;
    // Projects both boxes on the axis and looks for a gap between their centres beyond the two
    // projected half widths.
    auto separated = [&](const Vector3& axis) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < kParallel) return false;  // parallel edges: covered by the face axes
        float rx = 0.0f, ry = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rx += x.half[i] * std::abs(glm::dot(x.axes[i], axis));
            ry += y.half[i] * std::abs(glm::dot(y.axes[i], axis));
        }
        // The axis is not normalised, so every projection is scaled by its length and the slop
        // must be too. Edges crossing at 30 degrees give an axis of length 0.5, where a slop of
        // 0.01 counts as 0.005.
        return std::abs(glm::dot(t, axis)) > rx + ry + slop * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(x.axes[i]) || separated(y.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(x.axes[i], y.axes[j]))) return false;
    return true;
}

namespace {
constexpr float kSurface = 1e-4f;  // a start this close to the surface counts as outside

// Solves t*t + 2bt + q = 0 for the nearer root, which holds only for a unit `d`. From 5 units in
// front of a sphere of radius 1, b = -5 and q = 24, so t = 4. A start outside and heading away is
// dropped early. `t` may come back slightly negative; the caller clamps it.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float radius, float& t) {
    const Vector3 m = o - c;
    const float b = glm::dot(m, d);
    const float q = glm::dot(m, m) - radius * radius;
    if (q > 0.0f && b > 0.0f) return false;
    const float disc = b * b - q;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= -kSurface;
}
}  // namespace

bool RayHit(const Vector3& o, const Vector3& d, float maxT, const Round& r, float& t, Vector3& normal) {
    const Vector3 axis = r.b - r.a;
    const float len2 = glm::dot(axis, axis);
    // Inside (beyond the surface tolerance) means no hit.
    {
        const float s = len2 > 0.0f ? std::clamp(glm::dot(o - r.a, axis) / len2, 0.0f, 1.0f) : 0.0f;
        const Vector3 off = o - (r.a + axis * s);
        // Shrinking the radius lets a ray start on the surface and still hit. A radius below the
        // tolerance has no inside at all.
        const float in = r.radius - kSurface;
        if (in > 0.0f && glm::dot(off, off) < in * in) return false;
    }
    float best = maxT;
    bool found = false;
    Vector3 bestCentre{0.0f};  // the nearest axis point of the hit, for the normal
    if (len2 > 1e-12f) {
        const float len = std::sqrt(len2);
        const Vector3 u = axis / len;
        const Vector3 m = o - r.a;
        // Removing the part along the axis reduces the cylinder to a circle in a plane, leaving a
        // quadratic in t.
        const Vector3 dp = d - u * glm::dot(d, u);
        const Vector3 mp = m - u * glm::dot(m, u);
        const float A = glm::dot(dp, dp);
        // A ray along the axis never crosses the side; only the end spheres can stop it.
        if (A > 1e-12f) {
            const float B = glm::dot(mp, dp);
            const float C = glm::dot(mp, mp) - r.radius * r.radius;
            const float disc = B * B - A * C;
            if (disc >= 0.0f) {
                const float tc = (-B - std::sqrt(disc)) / A;
                const float along = glm::dot(m + d * tc, u);
                // Past either end the endless cylinder is not part of the shape, and the end
                // spheres decide.
                if (tc >= -kSurface && tc <= best && along >= 0.0f && along <= len) {
                    best = tc;
                    found = true;
                    bestCentre = r.a + u * along;
                }
            }
        }
    }
    // Whole spheres will do: a ray from outside reaches a sphere's inner half only after entering
    // the capsule elsewhere, at a smaller t.
    for (const Vector3& c : {r.a, r.b}) {
        float ts;
        if (RaySphere(o, d, c, r.radius, ts) && ts <= best) {
            best = ts;
            found = true;
            bestCentre = c;
        }
        if (len2 <= 1e-12f) break;
    }
    if (!found) return false;
    t = std::max(best, 0.0f);
    const Vector3 n = o + d * t - bestCentre;
    const float nl = glm::length(n);
    // With a hit point on the axis itself, as for a zero radius, there is no outward direction, so
    // the normal faces back along the ray.
    normal = nl > 1e-9f ? n / nl : -d;
    return true;
}

// Cuts the ray against three pairs of planes in box space: it is inside from the last entry to the
// first exit. For half extents of 1 at the origin, a ray from (-3,0.5,0) along +x enters at 2 and
// leaves at 4, so t = 2 with normal -x.
bool RayHit(const Vector3& o, const Vector3& d, float maxT, const Box& b, float& t, Vector3& normal) {
    const glm::mat3 toLocal = glm::transpose(b.axes);
    const Vector3 lo = toLocal * (o - b.centre);
    const Vector3 ld = toLocal * d;
    float tEnter = -1e30f, tExit = 1e30f;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes never crosses them, so it either misses outright
        // or is not limited by them; dividing would blow up.
        if (std::abs(ld[i]) < 1e-12f) {
            if (std::abs(lo[i]) > b.half[i]) return false;
            continue;
        }
        float t1 = (-b.half[i] - lo[i]) / ld[i];
        float t2 = (b.half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // An entry clearly behind the start means the ray began inside or the box lies behind it.
    if (enterAxis < 0 || tEnter < -kSurface || tEnter > maxT || tExit < 0.0f) return false;
    t = std::max(tEnter, 0.0f);
    // The face entered last is the one hit, and its normal points against the ray.
    normal = b.axes[enterAxis] * (ld[enterAxis] > 0.0f ? -1.0f : 1.0f);
    return true;
}

}  // namespace engine::overlap
