/*
 * Passes a requested motion to the physics world, which slides the capsule, and keeps the
 * resulting velocity, contact flags and ground state for later queries; a rejected call leaves
 * those of the last completed move in place.
 */
#include "platform/physics/character_controller.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace engine {

// The copy reports no velocity, flags or ground until its own first Move.
CharacterController::CharacterController(const CharacterController& other)
    : Collider(other), center(other.center), radius(other.radius), height(other.height), slopeLimit(other.slopeLimit) {}

WorldShape CharacterController::ComputeShape() const {
    return detail::LocalCapsule(transform(), center, radius, height, 1);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled()) {
        Log::Warning("CharacterController of " + gameObject().name + ": Move called while it is not active and enabled",
                     &gameObject());
        return CollisionFlags::None;
    }
    if (!(std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z))) {
        Log::Warning("CharacterController of " + gameObject().name + ": Move ignored a motion that is not finite",
                     &gameObject());
        return CollisionFlags::None;
    }
    const auto result = engine().Service<PhysicsWorld>().MoveCharacter(*this, motion);
    const float dt = engine().time().deltaTime;
    // Uses the distance covered, not the one asked for: 0.1 m asked but 0.05 m gained in 0.02 s
    // gives 2.5 m/s.
    _velocity = dt > 0 ? result.displacement / dt : Vector3::zero();
    _flags = result.flags;
    _grounded = HasAny(_flags, CollisionFlags::Below);
    return _flags;
}

}  // namespace engine
