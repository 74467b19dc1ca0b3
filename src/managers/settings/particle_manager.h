#pragma once
// Plays a random effect from a list of templates at a point, through the pools named after the
// templates; each copy goes back to its pool 1.5 s later.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/particles/particle_system.h"

namespace Managers {

class ParticleManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // Effect templates (editor data).
    std::vector<engine::Handle<engine::ParticleSystem>> ParticleList;

    // The last ParticleManager created; searched for in the loaded scenes when there is none.
    static ParticleManager* Instance();

    // Takes a copy of a uniformly chosen template at `position` (world, not parented), plays it,
    // and after 1.5 s of game time gives it back to its pool and switches it off. Returns the
    // copy; null with an error when the list is empty or holds an empty entry.
    engine::ParticleSystem* SpawnRandomParticle(engine::Vector3 position);

    static constexpr float ReturnDelay = 1.5f;  // seconds of scaled game time

protected:
    void Awake() override;

private:
    static inline engine::EngineScoped<engine::Handle<ParticleManager>> s_instance;
};

}  // namespace Managers
