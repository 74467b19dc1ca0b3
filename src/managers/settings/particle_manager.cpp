/*
 * Spawns effects through pools keyed by the template object's name. SpawnRandomParticle picks a
 * template, retrieves and plays a copy, and schedules its return through DelayInvoker under the
 * same pool name.
 */
#include "managers/settings/particle_manager.h"

#include <string>

#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/timing/delay_invoker.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/level/kinds.h"

namespace Managers {

void ParticleManager::Awake() { s_instance = this; }

ParticleManager* ParticleManager::Instance() {
    // Searches again once the remembered manager is gone; with no current engine the result is
    // null.
    if (!s_instance) {
        if (engine::Engine* e = engine::Engine::TryCurrent()) s_instance = e->FindObjectOfType<ParticleManager>();
    }
    return s_instance.get();
}

engine::ParticleSystem* ParticleManager::SpawnRandomParticle(engine::Vector3 position) {
    if (ParticleList.empty()) {
        engine::Log::Error("ParticleManager: ParticleList is empty; no effect is spawned", &gameObject());
        return nullptr;
    }
    // The upper bound is exclusive: 3 templates give an index from 0 to 2.
    const int index = engine::Random::Range(0, static_cast<int>(ParticleList.size()));
    engine::ParticleSystem* tmpl = ParticleList[static_cast<std::size_t>(index)].get();
    if (!tmpl) {
        engine::Log::Error("ParticleManager: ParticleList entry " + std::to_string(index) + " is empty", &gameObject());
        return nullptr;
    }
    const std::string poolName = tmpl->gameObject().name;
    engine::ParticleSystem* copy = Pooling::PoolShortcuts::Retrieve(tmpl, poolName, position);
    copy->Play();
    // The callback runs after this function has returned, so it owns a copy of the name and holds
    // the effect by handle, which reads empty if the object has been destroyed.
    DelayInvoker::DODelay(ReturnDelay, [effect = engine::Handle<engine::ParticleSystem>(copy), poolName] {
        engine::ParticleSystem* item = effect.get();
        if (!item) return;  // went with its scene meanwhile
        Pooling::PoolShortcuts::Pool(item, poolName);
        item->gameObject().SetActive(false);
    });
    return copy;
}

void ParticleManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<ParticleManager>("ParticleManager").Field("ParticleList", &ParticleManager::ParticleList);
}

}  // namespace Managers
