/*
 * Rewrites the level label from the stored level number when the state event reports GAME. The
 * subscription is taken in OnEnable and dropped in OnDisable, so the label follows the state only
 * while the component is enabled.
 */
#include "managers/screens/game_canvas_manager.h"

#include <string>

#include "managers/game/game_manager.h"
#include "managers/scenes/level_manager.h"
#include "platform/level/kinds.h"

namespace UI::CanvasManagers {

std::string GameCanvasManager::LevelText(int level) { return "LEVEL " + std::to_string(level); }

void GameCanvasManager::ShowLevel() {
    // GetGameLevel returns at least 1, so a stored 0 is shown as "LEVEL 1".
    if (level) level->SetText(LevelText(Managers::LevelManager::GetGameLevel()));
}

void GameCanvasManager::OnEnable() {
    _subscription = Managers::GameManager::OnGameStateChange.Subscribe([this](Managers::GameStates state) {
        if (state == Managers::GameStates::GAME) ShowLevel();
    });
}

void GameCanvasManager::OnDisable() { _subscription.Reset(); }

void GameCanvasManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<GameCanvasManager>("GameCanvasManager")
        .Field("level", &GameCanvasManager::level)
        .Field("levelRec", &GameCanvasManager::levelRec);
}

}  // namespace UI::CanvasManagers
