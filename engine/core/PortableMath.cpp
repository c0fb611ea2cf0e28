/*
 * Computes the scalar functions in double: an argument is reduced to a short interval, a series is
 * summed there, and the result is narrowed to float at the end. Sin, Cos and Tan share Reduce and
 * two kernels, the inverse functions end in Atan2D, and Pow and Cbrt chain LogD into ExpD. The
 * kernels expect finite arguments in their domain, so NaN, infinities and out-of-domain values are
 * dealt with beforehand. AngleAxis and Slerp combine the results in float.
 */
#include "engine/core/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Built with -ffp-contract=off (engine/core/CMakeLists.txt): a fused
// multiply-add would round differently from the two operations it replaces.
namespace engine::portable {
namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts; the first two have trailing zero bits, so k times
// them is exact for the turns a game meets (|k| < 2^20).
constexpr double kPio2Hi = 1.57079632673412561417e+00;
constexpr double kPio2Mid = 6.07710050630396597660e-11;
constexpr double kPio2Lo = 2.02226624879595063154e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// x - k pi/2 with k the nearest whole number; `quadrant` is k mod 4.
double Reduce(double x, int& quadrant) {
    // For x = 3, k is 2 and the remainder is 3 - pi = -0.1416, so Sin returns -SinKernel(-0.1416)
    // = 0.1411.
    const double k = std::nearbyint(x * kTwoOverPi);
    // The mask also works for negative k: -1 becomes 3, the quadrant where the sine is -cos(r).
    quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
    return ((x - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
}

// Taylor series on [-pi/4, pi/4], to well past double precision.
double SinKernel(double r) {
    const double z = r * r;
    const double p =
        -1.0 / 6.0 +
        z * (1.0 / 120.0 +
             z * (-1.0 / 5040.0 +
                  z * (1.0 / 362880.0 +
                       z * (-1.0 / 39916800.0 +
                            z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0)))))));
    return r + r * z * p;
}

double CosKernel(double r) {
    const double z = r * r;
    const double p =
        1.0 / 24.0 +
        z * (-1.0 / 720.0 +
             z * (1.0 / 40320.0 +
                  z * (-1.0 / 3628800.0 +
                       z * (1.0 / 479001600.0 +
                            z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0 + z * (-1.0 / 6402373705728000.0)))))));
    return 1.0 - 0.5 * z + z * z * p;
}

// atan on [-1, 1]: two halvings of the angle (atan t = 2 atan(t / (1 + sqrt(1 + t^2))))
// bring t under tan(pi/16), where the series converges fast.
double AtanKernel(double t) {
    // t = 1 becomes 0.4142 and then 0.1989, which is tan(pi/16); the factor 4 at the end undoes
    // both halvings.
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    double sum = 0.0;
    for (int n = 12; n >= 1; --n) sum = z * (1.0 / (2 * n + 1) - sum);
    return 4.0 * (t - t * sum);
}

double AtanD(double x) {
    if (std::abs(x) <= 1.0) return AtanKernel(x);
    const double a = kHalfPi - AtanKernel(1.0 / std::abs(x));
    return x < 0.0 ? -a : a;
}

// Both finite and not both zero.
double Atan2D(double y, double x) {
    // Testing signbit rather than x < 0 makes x = -0 count as negative; the sign of y, even of a
    // zero, passes to the result.
    if (y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : y;
    if (x == 0.0) return std::copysign(kHalfPi, y);
    const double a = AtanD(y / x);
    if (x > 0.0) return a;
    // AtanD covers only the right half-plane: for y = 1, x = -1 it gives -pi/4, and adding pi
    // yields 3pi/4.
    return y >= 0.0 ? a + kPi : a - kPi;
}

double ExpD(double x) {
    // e^x = 2^k * e^r with |r| at most about ln(2)/2: x = 1 gives k = 1 and r = 0.3069, then 2 *
    // 1.3591 = 2.7183.
    const double k = std::nearbyint(x / (kLn2Hi + kLn2Lo));
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double p = 1.0;
    for (int n = 14; n >= 1; --n) p = 1.0 + p * r / n;
    return std::ldexp(p, static_cast<int>(k));
}

// x > 0 and finite.
double LogD(double x) {
    int e = 0;
    double m = std::frexp(x, &e);
    // Moves m from [0.5, 1) to about [0.707, 1.414), so |s| stays under 0.172 and the series for
    // ln m = 2 atanh(s) converges fast. x = 8 arrives as 0.5 * 2^4 and becomes 1 * 2^3.
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double sum = 0.0;
    for (int n = 12; n >= 1; --n) sum = z * (1.0 / (2 * n + 1) + sum);
    const double logM = 2.0 * (s + s * sum);
    return e * kLn2Hi + (e * kLn2Lo + logM);
}

bool IsInteger(float y) { return std::nearbyint(y) == y; }
bool IsOddInteger(float y) { return IsInteger(y) && std::fmod(y, 2.0f) != 0.0f; }

// exp(t) as float, with float's overflow and underflow.
float ExpToFloat(double t) {
    // Float ends near e^88.7 and its smallest subnormal is near e^-103.3. The cutoffs also catch
    // an infinite t, which ExpD could not turn into an int exponent; NaN would pass both tests, so
    // callers filter it first.
    if (t > 89.0) return kInf;
    if (t < -104.0) return 0.0f;
    return static_cast<float>(ExpD(t));
}

}  // namespace

float Sin(float x) {
    if (!std::isfinite(x)) return kNaN;
    int q = 0;
    const double r = Reduce(x, q);
    const double v = q == 0 ? SinKernel(r) : q == 1 ? CosKernel(r) : q == 2 ? -SinKernel(r) : -CosKernel(r);
    // Reduce loses the sign of -0, so a zero is returned as it came.
    return x == 0.0f ? x : static_cast<float>(v);
}

float Cos(float x) {
    if (!std::isfinite(x)) return kNaN;
    int q = 0;
    const double r = Reduce(x, q);
    const double v = q == 0 ? CosKernel(r) : q == 1 ? -SinKernel(r) : q == 2 ? -CosKernel(r) : SinKernel(r);
    return static_cast<float>(v);
}

float Tan(float x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0.0f) return x;
    int q = 0;
    const double r = Reduce(x, q);
    const double s = SinKernel(r), c = CosKernel(r);
    return static_cast<float>((q & 1) ? -c / s : s / c);
}

float Asin(float x) {
    if (std::isnan(x) || std::abs(x) > 1.0f) return kNaN;
    if (x == 0.0f) return x;
    const double d = x;
    // The product (1 - d) * (1 + d) keeps digits that 1 - d * d would lose near |d| = 1.
    return static_cast<float>(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
    if (std::isnan(x) || std::abs(x) > 1.0f) return kNaN;
    const double d = x;
    return static_cast<float>(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (std::isinf(x) || std::isinf(y)) {
        // Infinities become plus or minus 1 and finite values 0, so two infinite arguments give a
        // diagonal: y = inf, x = -inf yields 3pi/4.
        const double ax = std::isinf(x) ? (x > 0 ? 1.0 : -1.0) : 0.0;
        const double ay = std::isinf(y) ? (y > 0 ? 1.0 : -1.0) : 0.0;
        if (std::isinf(x) && !std::isinf(y)) return static_cast<float>(x > 0 ? std::copysign(0.0, y) : std::copysign(kPi, y));
        return static_cast<float>(Atan2D(ay, ax));
    }
    return static_cast<float>(Atan2D(y, x));
}

float Exp(float x) {
    if (std::isnan(x)) return x;
    return ExpToFloat(x);
}

float Pow(float x, float y) {
    // Comes before the NaN test because these results hold even when the other argument is NaN.
    if (y == 0.0f || x == 1.0f) return 1.0f;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (std::isinf(y)) {
        const float ax = std::abs(x);
        if (ax == 1.0f) return 1.0f;
        return (ax < 1.0f) == (y > 0.0f) ? 0.0f : kInf;
    }
    const bool odd = IsOddInteger(y);
    if (x == 0.0f || std::isinf(x)) {
        // pow(0, y) and pow(inf, y) are each other's inverse.
        const bool big = (x == 0.0f) == (y < 0.0f);
        const float magnitude = big ? kInf : 0.0f;
        return odd && std::signbit(x) ? -magnitude : magnitude;
    }
    if (x < 0.0f) {
        if (!IsInteger(y)) return kNaN;
        const float v = ExpToFloat(static_cast<double>(y) * LogD(-static_cast<double>(x)));
        return odd ? -v : v;
    }
    return ExpToFloat(static_cast<double>(y) * LogD(x));
}

float Cbrt(float x) {
    if (!std::isfinite(x) || x == 0.0f) return x;
    const double a = std::abs(static_cast<double>(x));
    double r = ExpD(LogD(a) / 3.0);
    // One Newton step on r^3 = a shrinks the error left by the logarithm and exponential.
    r = r - (r * r * r - a) / (3.0 * r * r);
    return static_cast<float>(x < 0.0f ? -r : r);
}

Quaternion AngleAxis(float radians, const Vector3& unitAxis) {
    const float half = radians * 0.5f;
    const float s = Sin(half);
    return Quaternion(Cos(half), unitAxis * s);
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t) {
    Quaternion z = to;
    float cosTheta = glm::dot(from, to);
    // The short way round.
    if (cosTheta < 0.0f) {
        z = -to;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations are mixed linearly: Sin(angle) would be a divisor close to zero, and
    // a dot product rounded above 1 would make Acos return NaN.
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
        const auto mix = [t](float a, float b) { return a * (1.0f - t) + b * t; };
        return Quaternion(mix(from.w, z.w), mix(from.x, z.x), mix(from.y, z.y), mix(from.z, z.z));
    }
    const float angle = Acos(cosTheta);
    return (Sin((1.0f - t) * angle) * from + Sin(t * angle) * z) / Sin(angle);
}

}  // namespace engine::portable
