#pragma once
// A physics body: each physics step moves its object (and the colliders on it and below it) by
// its velocity, after gravity and the forces added since the last step, then pushes it out of
// solid static colliders. A kinematic body is moved by code or by navigation and only follows
// MovePosition and MoveRotation.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

enum class ForceMode {
    Force,           // newtons: velocity += force / mass * step time
    Acceleration,    // m/s²: velocity += acceleration * step time, whatever the mass
    Impulse,         // newton-seconds: velocity += impulse / mass
    VelocityChange,  // m/s: velocity += change, whatever the mass
};

// Axes in world space on which physics leaves the body alone. Setting the position or rotation
// by code is not constrained.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
    StayUpright = FreezeRotationX | FreezeRotationZ,  // turns about the vertical axis only
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) != RigidbodyConstraints::None;
}

class Collider;

class Rigidbody final : public Component {
public:
    Vector3 velocity;         // m/s, world space
    Vector3 angularVelocity;  // rad/s about each world axis
    float drag = 0;           // 1/s: velocity shrinks by 1 / (1 + drag * step) each step
    float angularDrag = 0.05f;
    bool useGravity = true;  // a body with gravity needs solid ground below it
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody() = default;
    // A copy takes the settings and velocities, not the forces waiting for the next step.
    Rigidbody(const Rigidbody& other);

    // Kilograms, greater than 0.
    float mass() const { return _mass; }
    // A mass that is not a positive finite number is refused with a warning.
    void SetMass(float kilograms);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);

    // Acts at the next physics step; forces added during a step's FixedUpdate act in that step.
    // A force that is not finite is refused with a warning.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // The body is placed there at the next physics step (kinematic bodies move only this way).
    void MovePosition(Vector3 world);
    void MoveRotation(Quaternion world);

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;

    float _mass = 1;
    Vector3 _force;         // newtons, since the last step
    Vector3 _acceleration;  // m/s²
    Vector3 _impulse;       // newton-seconds
    Vector3 _velocityChange;
    bool _hasTargetPosition = false, _hasTargetRotation = false;
    Vector3 _targetPosition;
    Quaternion _targetRotation;
    bool _registered = false;
    std::size_t _slot = 0;
    std::vector<Collider*> _colliders;  // the registered colliders that move with it
};

}  // namespace engine
