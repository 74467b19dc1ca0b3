/*
 * Works out the longer vector, rotation and matrix operations. Rotations are built as quaternions:
 * Euler goes through AngleAxis, LookRotation through FromBasis or FromToRotation, and the vector
 * turns apply an AngleAxis quaternion to a unit direction, then put the length back. Matrix
 * products, inverses and projections are done by glm on a copy of the sixteen floats. Small
 * thresholds catch zero axes and opposite directions before they reach a division, and acos
 * arguments are held within range, because rounding can push a cosine past 1 and give NaN.
 */
#include "platform/core/math.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <ostream>

namespace engine {
namespace {

// glm also stores matrices column by column, so the floats carry over in order with no transpose.
glm::mat4 ToGlm(const Matrix4x4& m) { return glm::make_mat4(m.m); }

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 out;
    std::memcpy(out.m, glm::value_ptr(g), sizeof out.m);
    return out;
}

// Quaternion of the rotation whose matrix has columns right, up and forward (orthonormal).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // The digits are row, then column: r fills column 0, u column 1 and f column 2.
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The trace is 4w² - 1, so s is 4w. The identity has trace 3, giving s = 4 and w = 1. The
    // other branches divide by four times x, y or z instead, picking a large component so that the
    // divisor stays well away from zero.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        // A half turn about y has diagonal -1, 1, -1 and lands here: s = 4 and q = (0, 1, 0, 0).
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Any unit vector perpendicular to v (v must be non-zero).
Vector3 AnyPerpendicular(Vector3 v) {
    // For a unit v, the choice keeps v and the axis well apart: with |v.x| under 0.9 the cross
    // product is at least 0.43 long, so normalising it is stable.
    Vector3 axis = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, axis).normalized();
}

}  // namespace

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // Returning target itself makes arrival exact. The zero test still matters when
    // maxDistanceDelta is negative, since the first test then fails and d / dist would divide by
    // zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

// Treats direction and length separately: the direction turns by a limited angle while the length
// moves by a limited amount. From (2, 0, 0) towards (0, 4, 0) with limits of pi/4 and 1, the turn
// is 45 degrees and the length 3, giving about (2.12, 2.12, 0).
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    float curMag = current.magnitude();
    float tgtMag = target.magnitude();
    // A vector with almost no length has no direction to turn, so the move becomes a straight one.
    if (curMag < Mathf::Epsilon || tgtMag < Mathf::Epsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 from = current / curMag;
    Vector3 to = target / tgtMag;
    float angle = std::acos(std::clamp(Dot(from, to), -1.0f, 1.0f));
    float mag = Mathf::MoveTowards(curMag, tgtMag, maxMagnitudeDelta);
    if (angle < 1e-6f) return to * mag;
    float step = std::min(angle, maxRadiansDelta);
    Vector3 axis = Cross(from, to);
    // Opposite directions have a cross product near zero and no unique turning plane, so a
    // perpendicular axis is chosen for them.
    axis = axis.sqrMagnitude() < 1e-12f ? AnyPerpendicular(from) : axis.normalized();
    return (Quaternion::AngleAxis(step * Mathf::Rad2Deg, axis) * from) * mag;
}

// Turns at an even rate from a to b while the length changes linearly, unlike Lerp, which cuts
// straight across and shortens on the way.
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < Mathf::Epsilon || mb < Mathf::Epsilon) return Lerp(a, b, t);
    Vector3 from = a / ma, to = b / mb;
    float angle = std::acos(std::clamp(Dot(from, to), -1.0f, 1.0f));
    Vector3 axis = Cross(from, to);
    axis = axis.sqrMagnitude() < 1e-12f ? AnyPerpendicular(from) : axis.normalized();
    return (Quaternion::AngleAxis(angle * t * Mathf::Rad2Deg, axis) * from) * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (0, 2,
// 0) is 8 / 4 times the normal, or (0, 4, 0). A normal close to zero gives zero, and
// ProjectOnPlane then returns v unchanged.
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    return sq < 1e-12f ? Vector3{} : onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The cross product tells which side of from the turn goes: forward to right about up is +90,
// right to forward is -90. The length of axis has no effect on the result.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    Quaternion qx = AngleAxis(x, Vector3::right());
    Quaternion qy = AngleAxis(y, Vector3::up());
    Quaternion qz = AngleAxis(z, Vector3::forward());
    // The rightmost factor acts first, so the order is z, x, y. eulerAngles() reads its angles
    // back for this same order, so the two must change together.
    return qy * qx * qz;
}

// The axis may have any length, but one too short to normalise gives identity. A quaternion holds
// the half angle: 90 degrees about y is (0, 0.707, 0, 0.707), which takes +z to +x.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3{}) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3{}) return identity();
    // The operand order gives right rather than left: up x forward is +x here. A zero upwards also
    // falls into the branch below.
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Looking straight along the up vector: keep the turn that a rotation from +z gives.
        return FromToRotation(Vector3::forward(), f);
    }
    // upwards need not be perpendicular to f, so r needs normalising. u is then the cross product
    // of two perpendicular unit vectors and already has unit length.
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a == Vector3{} || b == Vector3{}) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-7f) return identity();
    // For opposite directions both c and 1 + d vanish and leave nothing to normalise, so a half
    // turn about a perpendicular axis is used.
    if (d < -1.0f + 1e-7f) return AngleAxis(180.0f, AnyPerpendicular(a));
    Vector3 c = Vector3::Cross(a, b);
    // c has length sin(angle) and w is 1 + cos(angle), which normalise to the sine and cosine of
    // the half angle with no trigonometry. For 90 degrees both are 1, giving 0.707 each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// The dot product is the cosine of half the angle, hence the doubling, and fabs makes q and -q
// count as the same rotation. acos is very steep near 1, so differences of a few hundredths of a
// degree read as exactly zero, which RotateTowards tests for.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // b and -b are the same rotation; the one on a's side gives the shorter way round.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Expects unit quaternions, as d is used directly as a cosine. A t outside 0..1 carries on past
// the ends.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Rotations within about 3.6 degrees of each other are blended linearly, because sin(theta)
    // would be too close to zero to divide by.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Turns the limit into a fraction of the way: 90 degrees apart with a limit of 30 gives t =
    // 1/3. The zero angle has to be returned earlier to keep this division valid.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Elements of the rotation matrix Ry * Rx * Rz that the angles are read from.
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // r12 is -sin(x), and the other four elements carry a factor cos(x) that cancels inside atan2.
    // Within about 0.26 degrees of x = ±90 that factor is too small to rely on.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        float r20 = 2 * (q.x * q.z - q.w * q.y);
        // Looking straight up or down, y and z turn about the same line and can't be told apart,
        // so z is set to 0 and y takes the whole turn.
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * Mathf::Rad2Deg, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle plus 360 rounds to exactly 360, so it is folded back to 0.
        // Ordinary negatives just shift: -30 becomes 330.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

float Quaternion::yaw() const {
    Vector3 f = forward();
    // With no horizontal part, atan2 would return a heading made of rounding noise.
    if (std::fabs(f.x) < 1e-7f && std::fabs(f.z) < 1e-7f) {
        // Facing straight up or down: the heading is where the up axis points.
        Vector3 u = f.y > 0 ? -up() : up();
        return std::atan2(u.x, u.z) * Mathf::Rad2Deg;
    }
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

Vector3 Quaternion::forward() const { return *this * Vector3::forward(); }
Vector3 Quaternion::up() const { return *this * Vector3::up(); }
Vector3 Quaternion::right() const { return *this * Vector3::right(); }

// Holds for a unit quaternion only; callers with one that may have drifted normalise first, as TRS
// does.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

// The columns are the scaled axes after rotation, with the position last, so a point is scaled,
// then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion r, Vector3 s) {
    Quaternion q = r.normalized();
    Vector3 cx = q * Vector3{s.x, 0, 0};
    Vector3 cy = q * Vector3{0, s.y, 0};
    Vector3 cz = q * Vector3{0, 0, s.z};
    Matrix4x4 out;
    float v[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, p.x, p.y, p.z, 1};
    std::memcpy(out.m, v, sizeof v);
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // glm wants radians. LH matches the +z forward convention, and NO maps depth to -1..1 between
    // zNear and zFar.
    return FromGlm(glm::perspectiveLH_NO(fovYDegrees * Mathf::Deg2Rad, aspect, zNear, zFar));
}

// The product applies o first, then this matrix.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector4 Matrix4x4::operator*(Vector4 v) const {
    glm::vec4 r = ToGlm(*this) * glm::vec4(v.x, v.y, v.z, v.w);
    return {r.x, r.y, r.z, r.w};
}

// glm::inverse divides by the determinant, so the matrix must be invertible; a scale of 0 on one
// axis is enough to break that.
Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p, 1};
    // After a perspective matrix, w varies with depth and must be divided out. A point with w = 0
    // has no finite image and comes back undivided.
    return r.w != 0 ? Vector3{r.x / r.w, r.y / r.w, r.z / r.w} : r.xyz();
}

// Skips w altogether, so it equals MultiplyPoint only when the bottom row is 0, 0, 0, 1, as TRS
// makes it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, as suits directions and offsets; scale still changes the
// length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

bool Approximately(Vector2 a, Vector2 b, float tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// The bound is inclusive, and a NaN component compares as not equal.
bool Approximately(Vector3 a, Vector3 b, float tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

bool Approximately(Color a, Color b, float tol) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
           std::fabs(a.a - b.a) <= tol;
}

bool Approximately(Quaternion a, Quaternion b, float tolDeg) { return Quaternion::Angle(a, b) <= tolDeg; }

// These write with the stream's current precision and add no line break.
std::ostream& operator<<(std::ostream& o, Vector2 v) { return o << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& o, Vector3 v) { return o << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
std::ostream& operator<<(std::ostream& o, Vector4 v) {
    return o << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}
std::ostream& operator<<(std::ostream& o, Quaternion q) {
    return o << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}
std::ostream& operator<<(std::ostream& o, Color c) {
    return o << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
