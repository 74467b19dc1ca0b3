/*
 * Keeps the next-level control and the title at scale zero by running StartUI from Start and again
 * when the state event reports MENU. The objects stay active throughout; only their scale changes.
 */
#include "managers/screens/level_complete_canvas_manager.h"

#include "managers/game/game_manager.h"
#include "platform/level/kinds.h"

namespace UI::CanvasManagers {

void LevelCompleteCanvasManager::StartUI() {
    for (const auto& object : {nextLevel, levelCompleteText})
        if (object) object->transform().SetLocalScale(engine::Vector3::zero());
}

void LevelCompleteCanvasManager::OnEnable() {
    // The callback captures this, so the subscription must not outlive the component; OnDisable
    // drops it, and enabling the component again takes a new one.
    _subscription = Managers::GameManager::OnGameStateChange.Subscribe([this](Managers::GameStates state) {
        if (state == Managers::GameStates::MENU) StartUI();
    });
}

void LevelCompleteCanvasManager::OnDisable() { _subscription.Reset(); }

void LevelCompleteCanvasManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<LevelCompleteCanvasManager>("LevelCompleteCanvasManager")
        .Field("easeType", &LevelCompleteCanvasManager::easeType)
        .Field("nextLevel", &LevelCompleteCanvasManager::nextLevel)
        .Field("levelCompleteText", &LevelCompleteCanvasManager::levelCompleteText)
        .Field("conffety", &LevelCompleteCanvasManager::conffety)
        .Field("levelComplete", &LevelCompleteCanvasManager::levelComplete);
}

}  // namespace UI::CanvasManagers
