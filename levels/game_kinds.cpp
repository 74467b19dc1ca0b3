#include "levels/game_kinds.h"

#include "levels/app_scenes.h"
#include "managers/managers_kinds.h"
#include "platform/level/kinds.h"
#include "props/props_kinds.h"
#include "upgrades/upgrades_templates.h"
#include "workers/workers_templates.h"

namespace Levels {

void RegisterGameKinds(engine::level::Kinds& kinds) {
    Managers::RegisterKinds(kinds);
    RegisterMainSceneKinds(kinds);
    RegisterLevelKinds(kinds);
    UpgradesTemplates::RegisterKinds(kinds);
    WorkersTemplates::RegisterKinds(kinds);
    Props::RegisterKinds(kinds);
}

engine::level::Kinds& GameKinds(engine::Engine& engine) {
    engine::level::Kinds& kinds = engine::level::Kinds::Of(engine);
    kinds.Use(&RegisterGameKinds);
    return kinds;
}

}  // namespace Levels
