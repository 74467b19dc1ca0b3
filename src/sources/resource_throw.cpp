/*
 * Moves a thrown item in two chained tweens, a high arc and then a low hop, and works out where it
 * may land. The end callback of the arc starts the hop, and that of the hop switches the pickup
 * collider on. These callbacks run after the calling function has returned, so they hold handles
 * and copied positions instead of references.
 */
#include "sources/resource_throw.h"

#include <algorithm>
#include <cmath>

#include "foundation/tweens/path_shortcuts.h"
#include "platform/core/random.h"
#include "platform/tween/shortcuts.h"

namespace ResourceThrow {

namespace {
constexpr float kArcHeight = 6, kArcSeconds = 0.5f;
constexpr float kHopHeight = 2, kHopSeconds = 0.25f;
}  // namespace

float ScatterRadius(engine::Vector3 center, float radius, engine::Vector3 position) {
    const float fromCenter = std::max(std::fabs(center.x - position.x), std::fabs(center.z - position.z));
    // With radius 5, an item 3 units off the centre gets 2, one at the centre 2.5 and one 6 units
    // off 0. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    return std::clamp(radius - fromCenter, 0.0f, std::max(radius * 0.5f, 0.0f));
}

engine::Vector3 LandingPoint(engine::Vector3 position, float scatterRadius) {
    const engine::Vector3 u = engine::Random::insideUnitSphere();
    return position + engine::Vector3{u.x * scatterRadius, 0, u.z * scatterRadius};
}

void ToGround(engine::Transform& item, engine::Handle<engine::Collider> pickup, engine::Vector3 landing) {
    BezierShortcut::DOBezier(item, landing, kArcHeight, kArcSeconds)
        .SetEase(engine::Ease::InSine)
        .OnComplete([moved = engine::Handle<engine::Transform>(item), pickup, landing] {
            if (!moved) return;
            BezierShortcut::DOBezier(*moved, landing, kHopHeight, kHopSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([pickup] {
                    if (pickup) pickup->SetEnabled(true);
                });
        });
}

void ToZone(engine::Transform& item, engine::Handle<engine::Collider> pickup, const engine::Transform& zone) {
    BezierShortcut::DOBezier(item, zone.position(), kArcHeight, kArcSeconds)
        .SetEase(engine::Ease::InSine)
        .OnComplete([moved = engine::Handle<engine::Transform>(item), pickup,
                     catcher = engine::Handle<engine::Transform>(zone), last = zone.position()] {
            if (!moved) return;
            // `last` is the zone's position at the throw and stands in if the zone is gone when
            // the hop starts.
            BezierShortcut::DOBezier(*moved, catcher ? catcher->position() : last, kHopHeight, kHopSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([pickup] {
                    if (pickup) pickup->SetEnabled(true);
                });
        });
}

void ShakeHit(engine::Transform& source, float duration, float strength) {
    engine::DOShakeScale(source, duration, strength, 10, 90, true)
        .OnComplete([shaken = engine::Handle<engine::Transform>(source)] {
            // The source ends at scale 1 whatever scale the shake began from.
            if (shaken) shaken->SetLocalScale(engine::Vector3::one());
        });
}

}  // namespace ResourceThrow
