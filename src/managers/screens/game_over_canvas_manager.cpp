/*
 * Hides the two objects by scaling them to zero in Start, then tweens them up to full size when
 * the state event reports GAMEOVER. The subscription lasts from OnEnable to OnDisable.
 */
#include "managers/screens/game_over_canvas_manager.h"

#include "managers/game/game_manager.h"
#include "platform/level/kinds.h"
#include "platform/tween/shortcuts.h"

namespace UI::CanvasManagers {

void GameOverCanvasManager::Start() {
    for (const auto& object : {tryAgain, gameOverText})
        if (object) object->transform().SetLocalScale(engine::Vector3::zero());
}

void GameOverCanvasManager::FadeOut() {
    // Each handle is tested by itself, so one left unset does not keep the other from growing. The
    // default OutBack ease passes scale 1 briefly before settling on it.
    for (const auto& object : {tryAgain, gameOverText})
        if (object) engine::DOScale(object->transform(), 1.0f, 0.5f).SetEase(easeType);
}

void GameOverCanvasManager::OnEnable() {
    _subscription = Managers::GameManager::OnGameStateChange.Subscribe([this](Managers::GameStates state) {
        if (state == Managers::GameStates::GAMEOVER) FadeOut();
    });
}

void GameOverCanvasManager::OnDisable() { _subscription.Reset(); }

void GameOverCanvasManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<GameOverCanvasManager>("GameOverCanvasManager")
        .Field("easeType", &GameOverCanvasManager::easeType)
        .Field("tryAgain", &GameOverCanvasManager::tryAgain)
        .Field("gameOverText", &GameOverCanvasManager::gameOverText);
}

}  // namespace UI::CanvasManagers
