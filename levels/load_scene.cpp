// The pieces of a level scene that are the game's own. The loading scene and the plain levels
// are otherwise made of the engine's kinds (see LoadScene.json, level-1.json).

#include "levels/game_kinds.h"
#include "levels/level_pools.h"
#include "managers/game/game_manager.h"
#include "platform/level/kinds.h"

namespace Levels {

void RegisterLevelKinds(engine::level::Kinds& kinds) {
    kinds.Template("LevelInfo", "puts the game into MENU when the level starts; one in every level scene",
                   [](engine::Engine&, engine::GameObject& root) { root.AddComponent<Managers::LevelInfo>(); });
    LevelPools::RegisterKind(kinds);
}

}  // namespace Levels
