/*
 * Gathers the component kinds and templates of the game's subsystems behind one registration
 * function and hands that function to the engine's kind registry. GameKinds is the entry for code
 * that needs the filled registry, while RegisterGameKinds runs the subsystems in a fixed order.
 * The character template is registered here because it is put together from two subsystems, the
 * player and the resource sources.
 */
#include "levels/game_kinds.h"

#include "levels/app_scenes.h"
#include "managers/managers_kinds.h"
#include "platform/level/kinds.h"
#include "player/player_kinds.h"
#include "production/production_kinds.h"
#include "props/props_kinds.h"
#include "shop/shop_kinds.h"
#include "sources/sources_kinds.h"
#include "stacks/stacks_kinds.h"
#include "tutorial/tutorial_kinds.h"
#include "upgrades/upgrades_templates.h"
#include "workers/workers_templates.h"

namespace Levels {

void RegisterCharacterKind(engine::level::Kinds& kinds) {
    kinds.Template("Player",
                   "the character (tag \"Player\"): body, tools, harvesting zone \"Collector\", the resource stack "
                   "ResourceStack and the clothing stack ClothStack with their full signs, joystick and animator",
                   [](engine::Engine& e, engine::GameObject& root) {
                       // The order matters: AddPlayerCollector adds the listener to the harvesting
                       // zone, which BuildCharacter makes.
                       Players::BuildCharacter(e, root);
                       Sources::AddPlayerCollector(root);
                   });
}

void RegisterGameKinds(engine::level::Kinds& kinds) {
    // Kinds whose enums or templates others name come first.
    Managers::RegisterKinds(kinds);
    Stacks::RegisterKinds(kinds);
    Players::RegisterKinds(kinds);
    Sources::RegisterKinds(kinds);
    RegisterCharacterKind(kinds);
    Production::RegisterKinds(kinds);
    Shop::RegisterKinds(kinds);
    Tutorials::RegisterKinds(kinds);
    RegisterMainSceneKinds(kinds);
    RegisterLevelKinds(kinds);
    UpgradesTemplates::RegisterKinds(kinds);
    WorkersTemplates::RegisterKinds(kinds);
    Props::RegisterKinds(kinds);
}

// Adds to the registry that Kinds::Of finds for this engine, the one LevelPools::Start searches
// for its pool templates.
engine::level::Kinds& GameKinds(engine::Engine& engine) {
    engine::level::Kinds& kinds = engine::level::Kinds::Of(engine);
    kinds.Use(&RegisterGameKinds);
    return kinds;
}

}  // namespace Levels
