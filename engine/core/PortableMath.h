#pragma once
// Trigonometry, exponentials and the rotations built on them, with the same
// bits on every platform. The C libraries' sin, atan2, pow and the rest
// differ in their last bits from one library to another (glibc's differ
// even between processors, through its FMA variants), and a simulation
// that turns a unit by a sine drifts apart between builds. These use only
// additions, multiplications, divisions and square roots of doubles, which
// IEEE 754 fixes to the bit, and round the result to float once: the float
// functions are as close as the C library's (correctly rounded but for
// rare ties). What simulates calls these; drawing and sound may use <cmath>.
#include "engine/core/Math.h"

namespace engine::portable {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);  // NaN outside [-1, 1]
float Acos(float x);  // NaN outside [-1, 1]
float Atan2(float y, float x);
float Exp(float x);
float Pow(float x, float y);  // the C library's special cases (0, negative bases, infinities)
float Cbrt(float x);

// glm::angleAxis and glm::slerp, through the functions above.
Quaternion AngleAxis(float radians, const Vector3& unitAxis);
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);

}  // namespace engine::portable
