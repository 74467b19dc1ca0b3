/*
 * Finds whether two world-space shapes overlap, and by which push they come apart. Penetrate
 * refuses values that are not finite, then picks a routine for the pair of kinds. Capsule routines
 * reduce the problem to the closest points between a segment and the other shape and compare that
 * distance with the radii; two boxes are tried on separating axes. The routines rely on
 * non-negative half sizes and radii, which the factory functions ensure. Shapes are plain values
 * and no state is shared between calls.
 */
#include "platform/physics/shape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Looks at just the fields its kind uses; the others have no part in the tests.
bool Finite(const WorldShape& s) {
    if (s.kind == WorldShape::Kind::Capsule) return Finite(s.p0) && Finite(s.p1) && std::isfinite(s.radius);
    return Finite(s.center) && Finite(s.half) && Finite(s.axes[0]) && Finite(s.axes[1]) && Finite(s.axes[2]);
}

// Any unit vector at right angles to v (v need not be normalised; a zero v gives up).
Vector3 Perpendicular(Vector3 v) {
    Vector3 p = Vector3::Cross(v, Vector3::up());
    // A vertical v has no usable cross product with up, so right is tried. A v that fails both is
    // itself close to zero.
    if (p.sqrMagnitude() < 1e-12f) p = Vector3::Cross(v, Vector3::right());
    return p.sqrMagnitude() < 1e-12f ? Vector3::up() : p.normalized();
}

// Closest points of segments p1-q1 and p2-q2 (after Ericson, Real-Time Collision Detection 5.1.9).
std::pair<Vector3, Vector3> ClosestOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0, t = 0;
    // Spheres arrive as segments without length, so a and e can be 0; these branches keep them out
    // of the divisions.
    if (a <= kTiny && e <= kTiny) return {p1, p2};
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // A denom near 0 means parallel segments, where s may start at 0 because t, and then s
            // again, are fitted to it. For (0,0,0)-(2,0,0) and (1,1,0)-(3,1,0), s = 0 gives t =
            // -0.5; t becomes 0 and s becomes 0.5, so the points are (1,0,0) and (1,1,0).
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

// Takes p in the box's own frame, centred on the box. An axis on which p lies between the faces
// adds nothing, so a point inside gives 0.
float SqDistToBox(Vector3 p, Vector3 h) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        const float excess = std::fabs(p[i]) - h[i];
        if (excess > 0) d += excess * excess;
    }
    return d;
}

// The parameter t in 0..1 of the point a + d t closest to the box [-h, h]. The squared distance
// is a convex piecewise quadratic in t whose pieces change where a coordinate crosses a face
// plane, so the minimum of each piece is found in closed form.
float ClosestParameterToBox(Vector3 a, Vector3 d, Vector3 h) {
    // Room for both ends of the segment and two face crossings on each of three axes.
    std::array<float, 8> ts{};
    std::size_t n = 0;
    ts[n++] = 0;
    ts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        // A segment running along the faces of this axis does not cross them, and the division
        // below would blow up.
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (float face : {-h[i], h[i]}) {
            const float t = (face - a[i]) / d[i];
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    for (std::size_t k = 1; k < n; ++k)  // at most eight values: insertion sort
        for (std::size_t m = k; m > 0 && ts[m] < ts[m - 1]; --m) std::swap(ts[m], ts[m - 1]);
    float bestT = 0, best = SqDistToBox(a, h);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // No face plane is crossed within a piece, so its midpoint tells which faces the whole
        // piece lies beyond.
        const float t0 = ts[k], t1 = ts[k + 1], tm = 0.5f * (t0 + t1);
        // Setting the derivative to zero gives t = num / den over the axes outside the box. With h
        // = (1,1,1), a = (2,3,0) and d = (2,-4,0), the first piece is 0..0.5: num = -2 + 8 = 6,
        // den = 4 + 16 = 20, t = 0.3, and the squared distance falls from 5 at the start to 3.2.
        float num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            const float p = a[i] + d[i] * tm;
            if (p >= -h[i] && p <= h[i]) continue;
            const float bound = p < 0 ? -h[i] : h[i];
            num += d[i] * (bound - a[i]);
            den += d[i] * d[i];
        }
        // When den is 0 the distance does not change along the piece, so its start serves as well
        // as any other point.
        const float t = den > 0 ? std::clamp(num / den, t0, t1) : t0;
        const float dist = SqDistToBox(a + d * t, h);
        if (dist < best) {
            best = dist;
            bestT = t;
        }
    }
    const float atEnd = SqDistToBox(a + d, h);
    return atEnd < best ? 1.0f : bestT;
}

// Rotates without adding the centre, so it suits directions such as normals, not points.
Vector3 ToWorld(const WorldShape& box, Vector3 local) {
    return box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

std::optional<Penetration> CapsuleCapsule(const WorldShape& a, const WorldShape& b, float margin) {
    const auto [ca, cb] = ClosestOnSegments(a.p0, a.p1, b.p0, b.p1);
    const Vector3 diff = ca - cb;
    const float dist = diff.magnitude(), reach = a.radius + b.radius;
    // Strictly less, so touching capsules give no result at margin 0. With radii of 0.5 each,
    // segments 0.8 apart give depth 0.2; segments 1.2 apart with margin 0.5 give -0.2.
    if (!(dist < reach + margin)) return std::nullopt;
    // Where the segments meet, diff has no direction to normalise, so a is pushed sideways from
    // its own segment; a sphere is pushed up.
    const Vector3 normal = dist > 1e-6f ? diff / dist : Perpendicular(a.p1 - a.p0);
    return Penetration{normal, reach - dist};
}

// Capsule a against box b.
std::optional<Penetration> CapsuleBox(const WorldShape& a, const WorldShape& b, float margin) {
    // The segment is expressed in the box's frame, where the box is simply the range -half to half
    // on each axis.
    const Vector3 rel = a.p0 - b.center, seg = a.p1 - a.p0;
    Vector3 start, dir;
    for (int i = 0; i < 3; ++i) {
        start[i] = Vector3::Dot(rel, b.axes[i]);
        dir[i] = Vector3::Dot(seg, b.axes[i]);
    }
    const float t = ClosestParameterToBox(start, dir, b.half);
    const Vector3 p = start + dir * t;
    Vector3 q;
    // Clamping gives the point of the box nearest to p. It equals p when p is inside, which leaves
    // diff at 0 and leads to the face case below.
    for (int i = 0; i < 3; ++i) q[i] = std::clamp(p[i], -b.half[i], b.half[i]);
    const Vector3 diff = p - q;
    const float dist = diff.magnitude();
    if (dist > 1e-6f) {
        if (!(dist < a.radius + margin)) return std::nullopt;
        return Penetration{ToWorld(b, diff / dist), a.radius - dist};
    }
    // The segment reaches into the box: leave through the face that needs the shortest push.
    const Vector3 mid = start + dir * 0.5f;
    int axis = 0;
    float best = 0;
    for (int i = 0; i < 3; ++i) {
        // This is the push that takes the whole capsule past the face on its midpoint's side. With
        // half 1, a segment spanning 2 along the axis, radius 0.5 and midpoint at 0.6, it is 1 + 1
        // + 0.5 - 0.6 = 1.9: the midpoint moves to 2.5 and the near end of the surface to 1.
        const float overlap = b.half[i] + std::fabs(dir[i]) * 0.5f + a.radius - std::fabs(mid[i]);
        if (i == 0 || overlap < best) {
            best = overlap;
            axis = i;
        }
    }
    if (!(best > -margin)) return std::nullopt;
    return Penetration{b.axes[axis] * (mid[axis] < 0 ? -1.0f : 1.0f), best};
}

std::optional<Penetration> BoxBox(const WorldShape& a, const WorldShape& b, float margin) {
    const Vector3 d = a.center - b.center;
    Vector3 bestAxis;
    float best = 0;
    bool found = false;
    // Returns false when the axis separates the boxes, which settles the whole test; otherwise it
    // keeps the axis if it is the shallowest so far.
    auto test = [&](Vector3 axis, float preference) {
        const float len2 = axis.sqrMagnitude();
        if (len2 < 1e-8f) return true;  // parallel edges: the face axes decide
        axis = axis / std::sqrt(len2);
        // ra and rb are how far each box reaches from its centre along the axis.
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(Vector3::Dot(a.axes[i], axis));
            rb += b.half[i] * std::fabs(Vector3::Dot(b.axes[i], axis));
        }
        const float s = Vector3::Dot(d, axis);
        const float overlap = ra + rb - std::fabs(s);
        if (!(overlap > -margin)) return false;
        // The preference counts in the comparison but not in the stored depth, so the reported
        // depth stays the measured one.
        if (!found || overlap + preference < best) {
            best = overlap;
            // d runs from b to a, so flipping on a negative s makes the normal point towards a.
            bestAxis = s < 0 ? -axis : axis;
            found = true;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i], 0) || !test(b.axes[i], 0)) return std::nullopt;
    // Edge axes win only when clearly shallower, so that resting contacts push along a face.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(a.axes[i], b.axes[j]), 1e-4f)) return std::nullopt;
    if (!found) return std::nullopt;
    return Penetration{bestAxis, best};
}

}  // namespace

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfSize) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    // Normalising keeps the axes at unit length even if the rotation has drifted; the overlap sums
    // depend on that.
    const Quaternion q = rotation.normalized();
    s.axes[0] = q * Vector3::right();
    s.axes[1] = q * Vector3::up();
    s.axes[2] = q * Vector3::forward();
    s.half = Abs(halfSize);
    return s;
}

WorldShape WorldShape::Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfSize) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
    s.half = Abs(halfSize);
    return s;
}

WorldShape WorldShape::Capsule(Vector3 p0, Vector3 p1, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.center = (p0 + p1) * 0.5f;
    s.p0 = p0;
    s.p1 = p1;
    s.radius = std::fabs(radius);
    return s;
}

Bounds WorldShape::bounds() const {
    if (kind == Kind::Capsule) {
        const Vector3 r{radius, radius, radius};
        return Bounds::FromMinMax(Vector3::Min(p0, p1) - r, Vector3::Max(p0, p1) + r);
    }
    Vector3 extents;
    // Adds up how far each box axis reaches along world axis j. Half sizes of 1 turned 45 degrees
    // about the vertical give 0.707 + 0.707 = 1.414 along x.
    for (int j = 0; j < 3; ++j)
        extents[j] = std::fabs(axes[0][j]) * half.x + std::fabs(axes[1][j]) * half.y + std::fabs(axes[2][j]) * half.z;
    Bounds b;
    b.center = center;
    b.extents = extents;
    return b;
}

WorldShape WorldShape::Translated(Vector3 offset) const {
    WorldShape s = *this;
    // Moves the points of both kinds, so no test of kind is needed. Axes, half sizes and radius do
    // not depend on position.
    s.center += offset;
    s.p0 += offset;
    s.p1 += offset;
    return s;
}

std::optional<Penetration> Penetrate(const WorldShape& a, const WorldShape& b, float margin) {
    // A shape with a NaN or infinite value counts as not overlapping, so no such value reaches a
    // normal or depth.
    if (!Finite(a) || !Finite(b) || !std::isfinite(margin)) return std::nullopt;
    using K = WorldShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b, margin);
    if (a.kind == K::Capsule && b.kind == K::Capsule) return CapsuleCapsule(a, b, margin);
    if (a.kind == K::Capsule) return CapsuleBox(a, b, margin);
    // CapsuleBox wants the capsule first. Swapping the arguments makes the normal point towards b,
    // so it is turned round; the depth is the same either way.
    auto p = CapsuleBox(b, a, margin);
    if (p) p->normal = -p->normal;
    return p;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) { return Penetrate(a, b).has_value(); }

}  // namespace engine
