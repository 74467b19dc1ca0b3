/*
 * Defines small value types made of floats, along with the scalar helpers they build on; Mathf
 * comes first because their inline members use its Epsilon and Clamp01. Short operations are
 * inline or constexpr, and the longer ones live in math.cpp. Default values are neutral: zero
 * vectors, identity rotation and matrix, opaque black. Interpolation clamps t to 0..1 unless the
 * name says Unclamped. Quaternion products and vector rotation assume unit length and don't check
 * it, so code that chains many of them should normalise now and then.
 */
#pragma once
// Vectors, rotations and matrices. Left-handed, y up, +z forward, +x right; angles in degrees
// unless a name says otherwise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <numbers>

namespace engine {

namespace Mathf {
inline constexpr float PI = std::numbers::pi_v<float>;
// Multiply degrees by this before calling the standard trigonometric functions, which take
// radians; Rad2Deg converts their results back.
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The length below which a vector counts as having no direction: normalized() returns zero, and
// Vector3's RotateTowards and Slerp fall back to straight-line motion.
inline constexpr float Epsilon = 1e-5f;

// lo must not exceed hi, as std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The inverse of Lerp: where v lies between a and b, as 0..1. The ends may be in falling order: a
// = 10, b = 0, v = 4 gives -6 / -10 = 0.6. Equal ends give 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Moves current towards target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    // copysign takes the size from maxDelta and the direction from the difference: 5 towards 0 by
    // 2 adds -2 and gives 3.
    return current + std::copysign(maxDelta, target - current);
}
// Shortest signed difference between two angles, in -180..180.
inline float DeltaAngle(float current, float target) {
    // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and one
    // correction is enough. From 350 to 10 the difference is -340, which becomes 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
// Goes the short way round but doesn't wrap the result: from 350 to 10 it ends at 370.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// The tolerance is absolute for small values and grows with large ones, where neighbouring floats
// lie further apart. With the default, the relative part takes over above 10; at 1,000,000 the
// allowed difference is 1.
inline bool Approximately(float a, float b, float tolerance = 1e-5f) {
    return std::fabs(a - b) <= std::max(tolerance, 1e-6f * std::max(std::fabs(a), std::fabs(b)));
}
// A plain cast would round towards zero: -1.5 gives -2 here but would give -1. In these three
// conversions the rounded value must fit in an int.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// In the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Too short a vector gives zero rather than a division by almost nothing, so callers can test
    // the result against zero to detect a missing direction.
    Vector2 normalized() const {
        float m = magnitude();
        return m < Mathf::Epsilon ? Vector2{} : Vector2{x / m, y / m};
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison, component by component; use Approximately for computed values.
    constexpr bool operator==(const Vector2&) const = default;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    // Keeps the direction and shortens only what is too long: (3, 4) with a limit of 2.5 becomes
    // (1.5, 2). The m > 0 test keeps a zero vector out of the division.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float m = v.magnitude();
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed where a Vector3 is expected and lands on the plane
    // z = 0. The way back has to be asked for with xy().
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; enough for comparing lengths, provided the limit is squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // A vector shorter than 1e-5 normalises to zero.
    Vector3 normalized() const {
        float m = magnitude();
        return m < Mathf::Epsilon ? Vector3{} : Vector3{x / m, y / m, z / m};
    }
    void Normalize() { *this = normalized(); }
    constexpr Vector2 xy() const { return {x, y}; }

    // There is no range check: an index other than 0 or 1 selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Also used against Vector3{} to spot a normalized() that gave up, which works because that
    // result is exactly zero.
    constexpr bool operator==(const Vector3&) const = default;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the operands flips the sign. Cross(up, forward) is right, and LookRotation and
    // SignedAngle depend on this order.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    // t may lie outside 0..1 and then continues the line past a or b.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Moves in a straight line and returns target exactly once it is within reach, so callers may
    // compare for arrival.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Rotates current towards target by at most maxRadiansDelta and changes its length by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    // Blends direction along the arc and length linearly; t is clamped to 0..1.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // The part of v along onNormal, which may have any length; ProjectOnPlane gives what remains.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to);
    // Angle in degrees about axis, positive clockwise when looking along the axis.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Works per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1,
    // 2, 0). Together with Max it yields the corners of a box around points.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Homogeneous coordinates for Matrix4x4: with w = 1 a translation applies, with w = 0 it has no
// effect.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Drops w without dividing by it; Matrix4x4::MultiplyPoint does the divide itself.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
};

// A rotation stored as axis times sin(half angle) in x, y, z and cos(half angle) in w. The default
// w = 1 is no rotation, so a default-constructed value is ready to use.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }

    // Rotation by z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation whose forward is `forward` and whose up is as close to `upwards` as possible;
    // identity for a zero forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The shortest turn taking one direction to the other. Lengths don't matter, and a zero vector
    // on either side gives identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Only flips the axis, which undoes the rotation for unit quaternions; other lengths need
    // normalising first.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Normalize(Quaternion q);
    // For unit quaternions this is the cosine of half the angle between them, and a negative value
    // means the two lie on opposite sides although they may be near the same rotation.
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations, 0..180.
    static float Angle(Quaternion a, Quaternion b);
    // Blends the components and normalises, taking the shorter way. It follows the same arc as
    // Slerp with less work, but not at an even turning speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns by at most maxDegreesDelta along the shorter way and stops at to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Euler angles in degrees, each in 0..360, such that Euler(eulerAngles()) gives this rotation.
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }
    // Heading about the world y axis in degrees, -180..180: the angle of the forward axis
    // projected onto the ground, measured from +z towards +x.
    float yaw() const;
    Vector3 forward() const;
    Vector3 up() const;
    Vector3 right() const;

    // Applies r first, then this rotation, so a * b and b * a differ in general. Rounding makes
    // the length drift over long chains of products.
    constexpr Quaternion operator*(Quaternion r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Compares components, so q and -q differ here even though they rotate alike; Approximately
    // treats them as the same.
    constexpr bool operator==(const Quaternion&) const = default;
};

// Inline: the step loops that write rotations (tweens, the physics) call it for every write.
inline Quaternion Quaternion::Normalize(Quaternion q) {
    const float m = std::sqrt(Dot(q, q));
    // A quaternion of almost no length holds no rotation and becomes identity instead of NaN.
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Column-major 4x4 matrix acting on column vectors.
struct Matrix4x4 {
    // Stored column after column, so element (row, column) is m[column * 4 + row] and the
    // translation sits in m[12], m[13] and m[14]. math.cpp copies this array straight to and from
    // glm, so the order must stay.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    // Scales first, then rotates, then moves; the rotation is normalised on the way in.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // The vertical field of view is in degrees and aspect is width over height. Points in front of
    // the camera have positive z.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Matrix4x4 inverse() const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with the projective divide
    // Cheaper than MultiplyPoint, for matrices without projection such as those from TRS.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // For directions: rotation and scale apply, translation doesn't.
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

// RGBA, each channel 0..1.
struct Color {
    // Alpha defaults to 1, so Color{} is opaque black, whereas clear() is black with alpha 0.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // Arithmetic includes alpha and doesn't clamp: white + white has 2 in all four channels. Code
    // that needs 0..1 must bring the result back itself.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color a, Color b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
};

// Approximate comparisons for tests and game rules; tolerance per component.
bool Approximately(Vector2 a, Vector2 b, float tolerance = 1e-4f);
// For positions this is an absolute tolerance that doesn't grow with distance from the origin,
// unlike the scalar version in Mathf.
bool Approximately(Vector3 a, Vector3 b, float tolerance = 1e-4f);
bool Approximately(Color a, Color b, float tolerance = 1e-4f);
// Same rotation (q and -q are the same rotation).
bool Approximately(Quaternion a, Quaternion b, float toleranceDegrees = 1e-2f);

// Every component a finite number (no NaN, no infinity).
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Checks the components only; a finite quaternion may still have the wrong length.
inline bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Text output for logs and test messages, which needs only the forward declaration from iosfwd
// here.
std::ostream& operator<<(std::ostream&, Vector2);
std::ostream& operator<<(std::ostream&, Vector3);
std::ostream& operator<<(std::ostream&, Vector4);
std::ostream& operator<<(std::ostream&, Quaternion);
std::ostream& operator<<(std::ostream&, Color);

}  // namespace engine
