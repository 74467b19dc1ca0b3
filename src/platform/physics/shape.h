#pragma once
// World-space collision shapes and their overlap tests. Every collider reduces to one of two
// primitives: an oriented box, or a capsule (a segment swept by a sphere; a sphere is a capsule
// whose segment has no length). Lengths are metres.

#include <optional>

#include "platform/core/math.h"
#include "platform/physics/bounds.h"

namespace engine {

struct WorldShape {
    enum class Kind : unsigned char { Box, Capsule };

    Kind kind = Kind::Capsule;
    Vector3 center;  // box centre, or the midpoint of the capsule's segment
    // Box only: unit axes and the half size along each (non-negative).
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;
    // Capsule only: segment end points (equal for a sphere) and the radius (non-negative).
    Vector3 p0, p1;
    float radius = 0;

    static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfSize);
    // `axes` must be unit length and at right angles to each other.
    static WorldShape Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfSize);
    static WorldShape Capsule(Vector3 p0, Vector3 p1, float radius);
    static WorldShape Sphere(Vector3 center, float radius) { return Capsule(center, center, radius); }

    Bounds bounds() const;
    WorldShape Translated(Vector3 offset) const;
};

// How to separate two shapes: moving `a` by normal * depth takes it out of `b`.
struct Penetration {
    Vector3 normal;   // unit length, pointing from b towards a
    float depth = 0;  // metres; negative while the shapes are apart but within the margin
};

// The separation of two shapes that overlap by more than -margin metres (a positive margin also
// reports shapes that are apart by less than it), or empty. Shapes that only touch do not overlap.
// Exact for boxes against boxes (separating axes), spheres and capsules against each other and
// against boxes; the push out of a capsule whose segment lies inside a box uses the box's faces.
std::optional<Penetration> Penetrate(const WorldShape& a, const WorldShape& b, float margin = 0);
bool Overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace engine
