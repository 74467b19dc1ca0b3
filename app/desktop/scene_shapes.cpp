/*
 * Flattens the loaded scenes into a list of unit meshes, each with the matrix that places it in
 * the world. One walk down the hierarchy carries the motion gathered from the parents, looks up
 * the object's kind and turns its colliders, or failing those its renderer, into shapes. The list
 * comes out in hierarchy order, and the next collection empties it, so references to its shapes
 * must not be kept across frames. The camera matrices at the end are worked out separately and
 * share no state with the list.
 */
#include "app/desktop/scene_shapes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/rendering/renderer.h"

namespace Desktop {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

constexpr float kFootprintThickness = 0.02f;  // metres
constexpr float kFootprintAlpha = 0.35f;      // at most
constexpr float kBobHeight = 0.08f;           // metres
constexpr float kBobRate = 14;                // radians per second
constexpr float kTiltDegrees = 18;

// Builds a matrix from where the unit axes and the origin go; a column's length is the scale along
// that axis. The bottom row is not written, so this relies on a new Matrix4x4 being the identity.
Matrix4x4 FromColumns(Vector3 x, Vector3 y, Vector3 z, Vector3 origin) {
    Matrix4x4 m;
    const Vector3 columns[4] = {x, y, z, origin};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) m(r, c) = columns[c][r];
    return m;
}

Matrix4x4 Scale(Vector3 s) { return Matrix4x4::TRS(Vector3::zero(), engine::Quaternion::identity(), s); }

struct Perpendiculars {
    Vector3 u, w;
};
// Two unit vectors at right angles to `d` (unit length) and to each other.
Perpendiculars PerpendicularsOf(Vector3 d) {
    // A cross product with a nearly parallel vector is close to zero and cannot be normalized
    // well, so a steep `d` takes the right axis as its helper. For d = (0, 1, 0) this gives u =
    // (0, 0, 1) and w = (1, 0, 0).
    const Vector3 helper = std::fabs(d.y) < 0.9f ? Vector3::up() : Vector3::right();
    const Vector3 u = Vector3::Cross(helper, d).normalized();
    return {u, Vector3::Cross(d, u)};
}

// Goes through the animator's own parameters, so GetBool is asked just about flags that exist as
// Bool; a name the animator lacks counts as off.
bool AnimatorFlag(const engine::Animator& animator, std::initializer_list<std::string_view> names) {
    for (const auto& parameter : animator.parameters())
        if (parameter.type == engine::AnimatorControllerParameterType::Bool)
            for (std::string_view name : names)
                if (parameter.name == name && animator.GetBool(parameter.nameHash)) return true;
    return false;
}

// The motion that an object's animation flags add to it and to what it carries.
Matrix4x4 AnimationMotion(const engine::GameObject& object, double time) {
    const engine::Animator* animator = object.GetComponent<engine::Animator>();
    if (!animator || !animator->isActiveAndEnabled()) return Matrix4x4::identity();
    const engine::Transform& t = object.transform();
    Matrix4x4 motion;
    if (AnimatorFlag(*animator, {"Harvesting", "Cropping", "Mining"})) {
        // Tilting about the object's own position takes three steps: shift the pivot to the
        // origin, rotate, shift back. Without the shifts the object would swing around the world's
        // origin.
        const Vector3 pivot = t.position();
        const engine::Quaternion tilt = engine::Quaternion::AngleAxis(kTiltDegrees, t.right());
        motion = Matrix4x4::TRS(pivot, tilt, Vector3::one()) * Matrix4x4::TRS(-pivot, {}, Vector3::one());
    }
    if (AnimatorFlag(*animator, {"Running", "Move"})) {
        // The absolute value keeps the bob above the resting height: it runs from 0 to 0.08 m and
        // touches down about every 0.22 s (pi / 14).
        const float lift = kBobHeight * std::fabs(std::sin(static_cast<float>(time) * kBobRate));
        // Multiplied from the left, so the lift comes after the tilt and stays vertical however
        // the object leans.
        motion = Matrix4x4::TRS({0, lift, 0}, {}, Vector3::one()) * motion;
    }
    return motion;
}

bool HasCollider(const engine::GameObject& object) { return object.GetComponent<engine::Collider>() != nullptr; }

}  // namespace

void ShapeList::Collect(engine::Engine& engine) {
    _shapes.clear();
    // Read once for the whole walk, so everything that bobs does so in step.
    const double time = engine.time().time;
    for (const engine::Scene* scene : {&engine.activeScene(), &engine.keptScene()})
        for (const engine::Transform* root : scene->roots()) Visit(root->gameObject(), Matrix4x4::identity(), time);
}

void ShapeList::Visit(const engine::GameObject& object, const Matrix4x4& parentMotion, double time) {
    // Returning here also skips the children, so an inactive object hides its whole tree.
    if (!object.activeInHierarchy()) return;
    // The object's own motion is applied first and its parent's after it, which makes carried
    // items bob and lean with their carrier.
    const Matrix4x4 motion = parentMotion * AnimationMotion(object, time);
    const Kind& kind = KindOf(object);
    if (kind.look != Look::Hidden) {
        bool drawn = false;
        for (const auto& component : object.components())
            if (const auto* collider = dynamic_cast<const engine::Collider*>(component.get())) {
                AddCollider(*collider, kind, motion);
                drawn = true;
            }
        const engine::Transform* parent = object.transform().parent();
        // A child without a collider is taken as the looks of a parent that has one, and drawing
        // both would show the thing twice. The test reaches one level up: a grandchild whose
        // direct parent has no collider is drawn from its renderer.
        if (!drawn && !(parent && HasCollider(parent->gameObject()))) AddRenderer(object, kind, motion);
    }
    for (const engine::Transform* child : object.transform().children()) Visit(child->gameObject(), motion, time);
}

void ShapeList::AddCollider(const engine::Collider& collider, const Kind& kind, const Matrix4x4& motion) {
    const engine::WorldShape shape = collider.worldShape();
    Color color = kind.color;
    if (collider.isTrigger && kind.look == Look::Footprint) {
        // A flat mark where the zone meets the floor: no lower than the feet of what carries it.
        const engine::Bounds bounds = shape.bounds();
        const float floor = collider.transform().root().position().y;
        // A trigger box from y = -1 to 3 under a root at y = 0 gets its mark at 0.02. The slab is
        // 0.02 thick around that height, so its underside is at 0.01, clear of a floor at 0.
        const float y = std::max(bounds.min().y, floor) + kFootprintThickness;
        // Caps the opacity without raising it: an opaque field drops to 0.35, a zone at 0.25 stays
        // as it is.
        color.a = std::min(color.a, kFootprintAlpha);
        if (shape.kind == engine::WorldShape::Kind::Box) {
            // Keeps the box's own x and z axes, so the mark of a turned zone is turned too.
            const Vector3 center{shape.center.x, y, shape.center.z};
            Add(Mesh::Cube,
                motion * FromColumns(shape.axes[0] * (shape.half.x * 2), Vector3::up() * kFootprintThickness,
                                     shape.axes[2] * (shape.half.z * 2), center),
                color, kind);
        } else {
            // The disc has radius 1, so the half sizes in extents scale it as they are, without
            // the doubling that the cube needs.
            const Vector3 center{bounds.center.x, y, bounds.center.z};
            Add(Mesh::Disc,
                motion * FromColumns(Vector3::right() * bounds.extents.x, Vector3::up(),
                                     Vector3::forward() * bounds.extents.z, center),
                color, kind);
        }
        return;
    }
    if (shape.kind == engine::WorldShape::Kind::Box) {
        Add(Mesh::Cube,
            motion * FromColumns(shape.axes[0] * (shape.half.x * 2), shape.axes[1] * (shape.half.y * 2),
                                 shape.axes[2] * (shape.half.z * 2), shape.center),
            color, kind);
        return;
    }
    // What is left is a sphere or a capsule, given by two end points and a radius: a ball at each
    // end and a tube between them.
    const float r = shape.radius;
    const Vector3 radius{r, r, r};
    Add(Mesh::Sphere, motion * Matrix4x4::TRS(shape.p0, {}, radius), color, kind);
    const Vector3 along = shape.p1 - shape.p0;
    const float length = along.magnitude();
    // The ends of a sphere coincide, so one ball is enough; the return also keeps the division by
    // length below away from zero.
    if (length < 1e-5f) return;
    Add(Mesh::Sphere, motion * Matrix4x4::TRS(shape.p1, {}, radius), color, kind);
    const Vector3 d = along / length;
    const Perpendiculars across = PerpendicularsOf(d);
    // The unit cylinder is 2 long, so its y column takes half the distance: ends 3 apart give a
    // column of length 1.5.
    Add(Mesh::Cylinder,
        motion * FromColumns(across.u * r, d * (length / 2), across.w * r, (shape.p0 + shape.p1) * 0.5f), color, kind);
}

void ShapeList::AddRenderer(const engine::GameObject& object, const Kind& kind, const Matrix4x4& motion) {
    const engine::Renderer* renderer = object.GetComponent<engine::Renderer>();
    if (!renderer || !renderer->isActiveAndEnabled()) return;
    Color color = kind.color;
    color.a *= renderer->alpha();  // a fading renderer fades its shape
    const Matrix4x4 world = motion * object.transform().localToWorldMatrix();
    using engine::PrimitiveType;
    switch (renderer->shape) {
        case PrimitiveType::Cube:
            Add(Mesh::Cube, world, color, kind);
            break;
        case PrimitiveType::Sphere:
            // The primitive has diameter 1 and the mesh radius 1, hence the halves. The cylinder
            // below keeps y at 1 because both are 2 high.
            Add(Mesh::Sphere, world * Scale({0.5f, 0.5f, 0.5f}), color, kind);
            break;
        case PrimitiveType::Cylinder:
            Add(Mesh::Cylinder, world * Scale({0.5f, 1, 0.5f}), color, kind);
            break;
        case PrimitiveType::Capsule:
            // Height 2 and radius 0.5 along y, as the primitive is made.
            Add(Mesh::Cylinder, world * Scale({0.5f, 0.5f, 0.5f}), color, kind);
            // Balls of radius 0.5 centred at y = -0.5 and 0.5 reach -1 and 1, which makes up the
            // full height of 2.
            for (const float end : {-0.5f, 0.5f})
                Add(Mesh::Sphere, world * Matrix4x4::TRS({0, end, 0}, {}, {0.5f, 0.5f, 0.5f}), color, kind);
            break;
        case PrimitiveType::Plane:
            // The plane primitive is 10 units on a side, the mesh 1.
            Add(Mesh::Plane, world * Scale({10, 1, 10}), color, kind);
            break;
        case PrimitiveType::Quad:
            Add(Mesh::Quad, world, color, kind);
            break;
        case PrimitiveType::Mesh:
            Add(Mesh::Cube, world, color, kind);
            break;  // a stand-in box of the mesh's frame
    }
}

// Keeps the address of `kind`, so it must outlive the list; what KindOf returns does.
void ShapeList::Add(Mesh mesh, const Matrix4x4& model, Color color, const Kind& kind) {
    _shapes.push_back({mesh, model, color, &kind});
}

CameraMatrices MatricesOf(const engine::Camera& camera) {
    const engine::Transform& t = camera.transform();
    CameraMatrices out;
    // Built with a scale of one, so a scaled camera object does not stretch the picture.
    out.view = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
    // The far plane is kept at least 0.001 beyond the near one, since both projections divide by f
    // - n.
    const float n = camera.nearClipPlane, f = std::max(camera.farClipPlane, camera.nearClipPlane + 1e-3f);
    Matrix4x4 p;
    // A new matrix is the identity, and its 1 at (3, 3) would spoil the perspective case, where w
    // has to be the depth alone.
    for (float& v : p.m) v = 0;
    float halfHeight;
    if (camera.orthographic) {
        // The size is half the visible height: with size 5 and aspect 2, the point (10, 5) lands
        // on the corner (1, 1).
        halfHeight = std::max(camera.orthographicSize, 1e-6f);
        p(0, 0) = 1 / (halfHeight * camera.aspect());
        p(1, 1) = 1 / halfHeight;
        p(2, 2) = 2 / (f - n);
        p(2, 3) = -(f + n) / (f - n);
        p(3, 3) = 1;
    } else {
        // The clamp keeps the tangent positive and finite. At 90 degrees it is 1, so a point as
        // high as it is deep lies on the upper edge.
        halfHeight = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad);
        p(0, 0) = 1 / (halfHeight * camera.aspect());
        p(1, 1) = 1 / halfHeight;
        p(2, 2) = (f + n) / (f - n);
        // Together with the line above, this sends near to -1 and far to 1 after the division by
        // w. For n = 1 and f = 3 the two terms are 2 and -3: z = 1 gives -1 / 1 = -1, z = 3 gives
        // 3 / 3 = 1.
        p(2, 3) = -2 * f * n / (f - n);
        p(3, 2) = 1;  // depth along +z divides
    }
    out.projection = p;
    return out;
}

}  // namespace Desktop
