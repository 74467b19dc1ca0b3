/*
 * Places collider shapes in world space and ties colliders to the physics world. Switching a
 * collider on or off registers or unregisters it, and the world then asks it for its shape and
 * body. Each shape is made by reading axes and scale off the object's matrix once and applying
 * them to the local settings.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

// The object's frame read off its cached matrix: unit axes and the scale along each, which is
// cheaper than combining rotation and scale again for every collider on every step.
struct Frame {
    // Borrowed from the transform, so a Frame is for immediate use and is not kept.
    const Matrix4x4* matrix;
    Vector3 axes[3];
    Vector3 scale;
};

Frame FrameOf(const Transform& t) {
    Frame f{&t.localToWorldMatrix(), {}, {}};
    const Matrix4x4& m = *f.matrix;
    for (int i = 0; i < 3; ++i) {
        const Vector3 column{m(0, i), m(1, i), m(2, i)};
        const float length = column.magnitude();
        f.scale[i] = length;
        if (length > 1e-12f) {
            f.axes[i] = column / length;
        } else {  // squashed flat along this axis: the rotation still knows its direction
            Vector3 unit;
            unit[i] = 1;
            f.axes[i] = t.rotation() * unit;
        }
    }
    return f;
}

}  // namespace

void Collider::OnEnable() { engine().Service<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (auto* world = engine().FindService<PhysicsWorld>()) world->Unregister(*this);
}

// While registered, the world's SetBody keeps _body current; otherwise nothing refreshes it, so
// the parents are searched.
Rigidbody* Collider::attachedRigidbody() const { return _registration != 0 ? _body : FindRigidbody(); }

// Register sets the registration before the body, so it needs this search: attachedRigidbody would
// already return the unset _body.
Rigidbody* Collider::FindRigidbody() const { return detail::NearestBody(transform()); }

Rigidbody* detail::NearestBody(const Transform& from) {
    for (const Transform* t = &from; t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

WorldShape BoxCollider::ComputeShape() const {
    const Frame f = FrameOf(transform());
    // The shape takes half extents: size 2 at scale 3 gives 3.
    return WorldShape::Box(f.matrix->MultiplyPoint3x4(center), f.axes, Vector3::Scale(size, f.scale) * 0.5f);
}

WorldShape SphereCollider::ComputeShape() const {
    const Frame f = FrameOf(transform());
    return WorldShape::Sphere(f.matrix->MultiplyPoint3x4(center),
                              std::fabs(radius) * std::max({f.scale.x, f.scale.y, f.scale.z}));
}

WorldShape CapsuleCollider::ComputeShape() const {
    const int axis = direction == Direction::X ? 0 : direction == Direction::Z ? 2 : 1;
    return detail::LocalCapsule(transform(), center, radius, height, axis);
}

WorldShape detail::LocalCapsule(const Transform& t, Vector3 center, float radius, float height, int axis) {
    const Frame f = FrameOf(t);
    const float along = f.scale[axis];
    const float across = std::max(f.scale[(axis + 1) % 3], f.scale[(axis + 2) % 3]);
    const float r = std::fabs(radius) * across;
    // The segment joins the cap centres, so the radius comes off each half: height 2 and radius
    // 0.5 at scale 1 leave 0.5. A height below the diameter clamps to 0, and both ends meet as a
    // sphere.
    const float halfSegment = std::max(0.0f, std::fabs(height) * along * 0.5f - r);
    const Vector3 c = f.matrix->MultiplyPoint3x4(center);
    return WorldShape::Capsule(c - f.axes[axis] * halfSegment, c + f.axes[axis] * halfSegment, r);
}

}  // namespace engine
