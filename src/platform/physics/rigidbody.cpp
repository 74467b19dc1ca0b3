/*
 * Holds a body's pending input between physics steps and filters out values that are not finite.
 * AddForce sums into one total per force mode, while MovePosition and MoveRotation store a target
 * and raise a flag. PhysicsWorld, a friend class, has access to these fields, and the body joins
 * and leaves that world as it is enabled and disabled. Position and rotation are not kept here but
 * pass straight through to the transform.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace engine {

// Registration, slot, collider list and move targets also keep their defaults, since they describe
// the original's place in the world; a copy starts unregistered.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      velocity(other.velocity),
      angularVelocity(other.angularVelocity),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints),
      _mass(other._mass) {}

void Rigidbody::SetMass(float kilograms) {
    // Infinity would pass the test against 0, so it needs the finite check as well.
    if (!(std::isfinite(kilograms) && kilograms > 0)) {
        Log::Warning("Rigidbody of " + gameObject().name + ": mass must be a positive number of kilograms, got " +
                         std::to_string(kilograms) + "; it stays " + std::to_string(_mass),
                     &gameObject());
        return;
    }
    _mass = kilograms;
}

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(Vector3 world) { transform().SetPosition(world); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetRotation(Quaternion world) { transform().SetRotation(world); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Warning("Rigidbody of " + gameObject().name + ": AddForce ignored a force that is not a finite vector",
                     &gameObject());
        return;
    }
    // Totals stay separate because mass and step time enter each mode differently. Two Force calls
    // of 10 and 5 along x leave 15.
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            _acceleration += force;
            break;
        case ForceMode::Impulse:
            _impulse += force;
            break;
        case ForceMode::VelocityChange:
            _velocityChange += force;
            break;
    }
}

void Rigidbody::MovePosition(Vector3 world) {
    if (!Finite(world)) {
        Log::Warning("Rigidbody of " + gameObject().name + ": MovePosition ignored a position that is not finite",
                     &gameObject());
        return;
    }
    // A later call replaces the target, unlike forces, which add up. The flag is needed because
    // any finite position, the origin included, is a valid target.
    _targetPosition = world;
    _hasTargetPosition = true;
}

void Rigidbody::MoveRotation(Quaternion world) {
    if (!Finite(world)) {
        Log::Warning("Rigidbody of " + gameObject().name + ": MoveRotation ignored a rotation that is not finite",
                     &gameObject());
        return;
    }
    _targetRotation = world.normalized();
    _hasTargetRotation = true;
}

void Rigidbody::OnEnable() { engine().Service<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    // With no physics world there is nothing to leave, so a null result is skipped.
    if (auto* world = engine().FindService<PhysicsWorld>()) {
        world->Unregister(*this);
        world->Detach(*this);
    }
}

}  // namespace engine
