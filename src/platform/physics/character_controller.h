#pragma once
// A character moved by code: a capsule standing along its object's up axis that Move() slides
// along solid colliders. It is not moved by physics steps, but it takes part in trigger contacts
// as a body does.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace engine {

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasAny(CollisionFlags set, CollisionFlags flags) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flags)) != 0;
}

class CharacterController final : public Collider {
public:
    Vector3 center;  // in the object's frame
    float radius = 0.5f;
    float height = 2.0f;
    // Contacts whose surface is at most this steep (degrees from level) count as ground.
    float slopeLimit = 45.0f;

    CharacterController() : Collider(true) {}
    CharacterController(const CharacterController& other);

    // Moves by `motion` (metres, world space), sliding along the solid colliders in the way;
    // the controller's own object and its children are not in the way. The motion is taken in
    // pieces of at most half the radius (256 pieces at most), so that thin walls stop it. A
    // non-finite motion, or a controller that is not active and enabled, does not move and is
    // reported once per call.
    CollisionFlags Move(Vector3 motion);
    // Touched ground during the last Move.
    bool isGrounded() const { return _grounded; }
    // Metres per second of the last Move, over the frame (or physics step) time it ran in.
    Vector3 velocity() const { return _velocity; }
    CollisionFlags collisionFlags() const { return _flags; }

private:
    WorldShape ComputeShape() const override;
    SettingsReader settingsReader() const override {
        return [](const Collider& c) -> ShapeSettings {
            const auto& k = As<CharacterController>(c);
            return {k.center.x, k.center.y, k.center.z, k.radius, k.height};
        };
    }

    bool _grounded = false;
    Vector3 _velocity;
    CollisionFlags _flags = CollisionFlags::None;
};

}  // namespace engine
