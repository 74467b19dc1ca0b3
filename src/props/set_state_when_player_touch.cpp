/*
 * Reacts to a player's entry into a trigger by setting the game state that the level file chose
 * for this component.
 */
#include "props/set_state_when_player_touch.h"

#include "managers/game/game_manager.h"
#include "platform/level/kinds.h"
#include "platform/physics/collider.h"

void SetStateWhenPlayerTouch::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    const auto& game = Managers::GameManager::Instance;
    // Only during play: a touch on a result screen or in the menu changes nothing.
    if (!game || game->GameState() != Managers::GameStates::GAME) return;
    game->SetState(state);
}

void SetStateWhenPlayerTouch::RegisterKind(engine::level::Kinds& kinds) {
    using Managers::GameStates;
    // The enum's names are added only if the table has none for this type yet, so another kind may
    // have added them before. This comes ahead of the field below, whose values are of that type.
    if (!kinds.EnumOf(typeid(GameStates)))
        kinds.Enum<GameStates>("GameStates", {{"GAME", GameStates::GAME},
                                              {"MENU", GameStates::MENU},
                                              {"LEVELCOMPLETE", GameStates::LEVELCOMPLETE},
                                              {"GAMEOVER", GameStates::GAMEOVER}});
    kinds.Register<SetStateWhenPlayerTouch>("SetStateWhenPlayerTouch").Field("state", &SetStateWhenPlayerTouch::state);
}
