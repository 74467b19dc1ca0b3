#pragma once
// What the three sources share when they give: where thrown items may land, the flights of a
// thrown item (to the ground around the source for the player, to a worker's zone for a worker)
// and the shake of a hit source.
//
// A thrown item's pickup collider is off while it flies and comes on when its last hop ends.

#include <array>
#include <string_view>

#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace ResourceThrow {

// Items thrown by every source since the engine started, by ResourceType: what the sources gave.
inline engine::EngineScoped<std::array<long long, 3>> Thrown;

// Radius around `position` within which items land: `radius` less the distance from `center`
// along x or z, whichever is larger, kept within [0, radius * 0.5].
float ScatterRadius(engine::Vector3 center, float radius, engine::Vector3 position);

// A random point within `scatterRadius` of `position` on its ground plane.
engine::Vector3 LandingPoint(engine::Vector3 position, float scatterRadius);

// Arc of height 6 over 0.5 s (InSine) to `landing`, then a hop of height 2 over 0.25 s
// (Linear) in place; the pickup collider comes on when the hop ends.
void ToGround(engine::Transform& item, engine::Handle<engine::Collider> pickup, engine::Vector3 landing);

// The same arcs to where `zone` is at the start of each, so the item catches up with a worker
// that walks on.
void ToZone(engine::Transform& item, engine::Handle<engine::Collider> pickup, const engine::Transform& zone);

// Shakes the scale of a hit source (vibrato 10, randomness 90, fading out) and puts it back at
// (1, 1, 1) when the shake ends.
void ShakeHit(engine::Transform& source, float duration, float strength);

// Takes an item from its pool at `position` under the pool parent, its pickup collider off.
// `T` has a `TriggerCollider` handle (a stack item).
template <class T>
T* Take(T* itemTemplate, std::string_view poolName, engine::Vector3 position) {
    T* item = Pooling::PoolShortcuts::Retrieve(itemTemplate, poolName, position, true);
    if (item && item->TriggerCollider) item->TriggerCollider->SetEnabled(false);
    return item;
}

// `count` items thrown onto the ground around `position`, within `scatterRadius`.
template <class T>
void ThrowToGround(T* itemTemplate, std::string_view poolName, int count, engine::Vector3 position,
                   float scatterRadius) {
    for (int i = 0; i < count; ++i)
        if (T* item = Take(itemTemplate, poolName, position)) {
            Thrown[static_cast<std::size_t>(item->ResourceType)] += 1;
            ToGround(item->transform(), item->TriggerCollider, LandingPoint(position, scatterRadius));
        }
}

// `count` items thrown to a worker's zone.
template <class T>
void ThrowToZone(T* itemTemplate, std::string_view poolName, int count, engine::Vector3 position,
                 const engine::Transform& zone) {
    for (int i = 0; i < count; ++i)
        if (T* item = Take(itemTemplate, poolName, position)) {
            Thrown[static_cast<std::size_t>(item->ResourceType)] += 1;
            ToZone(item->transform(), item->TriggerCollider, zone);
        }
}

}  // namespace ResourceThrow
