#pragma once
// The pooling layer's own scene objects and the hook that empties every pool on a scene load.
//
// "[PoolManager]" carries the one PoolComponent and survives scene loads; "[PoolParent]" groups
// items taken with autoParent, belongs to its scene and is made again after a load.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/game_object.h"
#include "platform/core/subscriber_list.h"

namespace Pooling {

// Lives on "[PoolManager]". On every scene load it empties the registries of all item types and
// makes a fresh "[PoolParent]". A second holder destroys its scene object at creation.
class PoolComponent : public engine::Component {
public:
    PoolComponent() = default;
    // A copy is a fresh holder: it has not subscribed to scene loads.
    PoolComponent(const PoolComponent& other) : Component(other) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _sceneLoaded;
};

class PoolInstance {
public:
    // The live holder; empty before the first use of any item type and after a fresh engine.
    static inline engine::EngineScoped<engine::Handle<PoolComponent>> Instance;
    // Parent of items taken with autoParent; empty or gone after its scene went away.
    static inline engine::EngineScoped<engine::Handle<engine::GameObject>> NonPersistentParent;

    // Makes "[PoolManager]" (kept across scene loads) unless a live holder exists.
    static void Create();
    // Makes "[PoolParent]" in the active scene unless a live one exists.
    static void CreateParent();
};

class PoolManagerTracker {
public:
    // One registry-clearing callback per item type, in the order the types were first used. Types
    // stay listed for the life of the process.
    static std::vector<std::function<void()>> AllPoolManagers;

    // Copies made for each pool name since the last scene load, of every item type: pre-spawned,
    // and made when the pool had nothing to give. With no item destroyed by other means, a pool's
    // count is the most of its items out of the queue at once, or its pre-spawned amount.
    static inline engine::EngineScoped<std::map<std::string, int, std::less<>>> CopiesMade;
    static void CountCopy(std::string_view poolName);

    // Empties the registries of every item type and the counts of copies; pools and queued items
    // are forgotten, not destroyed.
    static void ClearPoolDictionary();
};

}  // namespace Pooling
