#pragma once
// Colliders: a shape in the frame of their object (centre and size follow the object's position,
// rotation and scale), solid or trigger. An enabled collider on an active object takes part in
// each physics step. A collider belongs to the nearest enabled Rigidbody on its object or above
// it, if any; colliders without one are static.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/physics/shape.h"

namespace engine {

class Rigidbody;
class TriggerListener;

class Collider : public Component {
public:
    // What a shape is made from besides its transform (centre, size and the like), as numbers:
    // the physics world keeps a collider's shape from step to step while neither these nor its
    // transform have changed.
    using ShapeSettings = std::array<float, 6>;
    // Reads the settings of a collider of the type that handed it out. The physics world keeps
    // it beside its record of the collider, so that a step does not load the collider's type
    // from another cache line than its settings.
    using SettingsReader = ShapeSettings (*)(const Collider&);

    // World-space box around the shape at the object's current placement (also while disabled).
    Bounds bounds() const { return worldShape().bounds(); }
    // The shape at the object's current placement.
    WorldShape worldShape() const { return ComputeShape(); }
    // The nearest active and enabled Rigidbody on this object or its parents; null for a static
    // collider (a switched-off body leaves its colliders static). Kept by the physics world
    // while the collider takes part in it.
    Rigidbody* attachedRigidbody() const;

protected:
    Collider() = default;
    // For colliders that move themselves (character controllers) and count as a body of their own.
    explicit Collider(bool movesItself) : _movesItself(movesItself) {}
    // A copy takes the settings, not the original's place in the physics world.
    Collider(const Collider& other) : Component(other), _movesItself(other._movesItself), isTrigger(other.isTrigger) {}
    virtual WorldShape ComputeShape() const = 0;
    virtual SettingsReader settingsReader() const = 0;
    template <class C>
    static const C& As(const Collider& c) {
        return static_cast<const C&>(c);
    }

private:
    friend class PhysicsWorld;
    void OnEnable() final;
    void OnDisable() final;

    Rigidbody* FindRigidbody() const;

    struct Listener {
        Component* component;
        TriggerListener* listener;
    };

    bool _movesItself = false;
    std::uint64_t _registration = 0;  // nonzero while the physics world knows the collider
    std::size_t _slot = 0;            // place in the physics world's list, while registered
    // Kept by the physics world while registered, so that a step looks up no types: the body
    // (refreshed when bodies switch on or off and when parents change), the collider's place in
    // the body's list, and the listeners on the object and then on the body's object (refreshed
    // at their next use once a listener is added or removed above the collider; the world keeps
    // that mark beside its list of colliders, which a step reads anyway).
    Rigidbody* _body = nullptr;
    std::size_t _bodySlot = 0;
    std::vector<Listener> _listeners;
    std::uint32_t _firstContact = kNoContact;  // its list of reporting pairs in the physics world
    static constexpr std::uint32_t kNoContact = ~std::uint32_t{0};

public:
    // A trigger reports overlaps to listeners and blocks nothing; a solid collider keeps bodies
    // and character controllers out and reports overlaps with triggers. Declared last, so that it
    // lies beside the settings of the shape: a physics step reads both for every collider.
    bool isTrigger = false;
};

class BoxCollider final : public Collider {
public:
    Vector3 center;                 // in the object's frame
    Vector3 size = Vector3::one();  // in the object's frame, before its scale

private:
    WorldShape ComputeShape() const override;
    SettingsReader settingsReader() const override {
        return [](const Collider& c) -> ShapeSettings {
            const auto& b = As<BoxCollider>(c);
            return {b.center.x, b.center.y, b.center.z, b.size.x, b.size.y, b.size.z};
        };
    }
};

class SphereCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

private:
    WorldShape ComputeShape() const override;
    SettingsReader settingsReader() const override {
        return [](const Collider& c) -> ShapeSettings {
            const auto& s = As<SphereCollider>(c);
            return {s.center.x, s.center.y, s.center.z, s.radius};
        };
    }
};

class CapsuleCollider final : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    Vector3 center;
    float radius = 0.5f;  // scaled by the larger of the two scale axes across the capsule
    float height = 2.0f;  // end to end, caps included; never less than the diameter
    Direction direction = Direction::Y;

private:
    WorldShape ComputeShape() const override;
    SettingsReader settingsReader() const override {
        return [](const Collider& c) -> ShapeSettings {
            const auto& k = As<CapsuleCollider>(c);
            return {k.center.x, k.center.y, k.center.z, k.radius, k.height, static_cast<float>(k.direction)};
        };
    }
};

namespace detail {
// The nearest active and enabled Rigidbody on `from`'s object or above it (the first Rigidbody of
// each object counts), or null.
Rigidbody* NearestBody(const Transform& from);
// A capsule along one local axis of `t`, scaled as CapsuleCollider describes.
WorldShape LocalCapsule(const Transform& t, Vector3 center, float radius, float height, int axis);
}  // namespace detail

}  // namespace engine
