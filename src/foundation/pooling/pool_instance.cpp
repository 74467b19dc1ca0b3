#include "foundation/pooling/pool_instance.h"

#include "platform/core/engine.h"

namespace Pooling {

std::vector<std::function<void()>> PoolManagerTracker::AllPoolManagers;

namespace {
// Live and not about to go at the end of the frame.
bool Lasting(const PoolComponent* holder) {
    return holder && !holder->IsBeingDestroyed() && !holder->gameObject().IsBeingDestroyed();
}
}  // namespace

void PoolComponent::Awake() {
    if (Lasting(PoolInstance::Instance.get()) && PoolInstance::Instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    PoolInstance::Instance = this;
}

void PoolComponent::OnEnable() {
    // A duplicate waiting for its destruction at the end of the frame must not clear the pools.
    if (PoolInstance::Instance.get() != this || _sceneLoaded) return;
    _sceneLoaded = engine().AddSceneLoadedListener([](engine::Scene&) {
        PoolManagerTracker::ClearPoolDictionary();
        PoolInstance::CreateParent();
    });
}

void PoolComponent::OnDisable() { _sceneLoaded.Reset(); }

void PoolInstance::Create() {
    if (Lasting(Instance.get())) return;
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject& holder = e.CreateObject("[PoolManager]");
    e.DontDestroyOnLoad(holder);
    Instance = &holder.AddComponent<PoolComponent>();
}

void PoolInstance::CreateParent() {
    // A parent switched off is being torn down (a scene load, an immediate destruction) even before it
    // reads as destroyed: items taken from its children's switch-off hooks must not go under it.
    const engine::GameObject* parent = NonPersistentParent.get();
    if (parent && !parent->IsBeingDestroyed() && parent->activeInHierarchy()) return;
    NonPersistentParent = &engine::Engine::Current().CreateObject("[PoolParent]");
}

void PoolManagerTracker::ClearPoolDictionary() {
    for (std::size_t i = 0; i < AllPoolManagers.size(); ++i) AllPoolManagers[i]();
    CopiesMade.clear();
}

void PoolManagerTracker::CountCopy(std::string_view poolName) {
    auto it = CopiesMade.find(poolName);
    if (it == CopiesMade.end()) it = CopiesMade.emplace(std::string(poolName), 0).first;
    ++it->second;
}

}  // namespace Pooling
