#include "managers/game/game_manager.h"

#include "managers/keep_first_instance.h"
#include "managers/stores/player_level_store.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"
#include "platform/sdk/publisher.h"

namespace Managers {

// A second GameManager (the first scene loaded again) goes with everything under it before any
// of it starts: a second start would reload the level.
void GameManager::Awake() { KeepFirstInstance(Instance, *this); }

void GameManager::Start() {
    if (uiManager)
        uiManager->SetLoading();
    else
        engine::Log::Error("GameManager: uiManager is not set; no screen is switched", &gameObject());
    if (LevelManager)
        LevelManager->LoadScene();
    else
        engine::Log::Error("GameManager: LevelManager is not set; no level is loaded", &gameObject());
}

void GameManager::SetGameStateValue(GameStates state) {
    _gameState = state;
    _nextLevelLoading = false;  // the level that was loading has started
    OnGameStateChange.Invoke(state);
}

void GameManager::LogState() const { engine::Log::Info(GameStateName(_gameState), &gameObject()); }

void GameManager::SetState(GameStates state) {
    switch (state) {
        case GameStates::GAME:
            SetGame();
            break;
        case GameStates::MENU:
            SetMenu();
            break;
        case GameStates::LEVELCOMPLETE:
            SetLevelComplete();
            break;
        case GameStates::GAMEOVER:
            SetGameOver();
            break;
    }
}

void GameManager::SetGame() {
    const engine::Handle<GameManager> self(this);
    engine::Publisher::ShowInterstitial(
        [self] {
            GameManager* manager = self.get();
            if (!manager) return;  // gone while the ad was up
            manager->SetGameStateValue(GameStates::GAME);
            if (manager->uiManager) manager->uiManager->SetGame();
            engine::Publisher::GameStarted(Players::Stores::PlayerLevelStore::GetCurrentLevel());
            manager->LogState();
        },
        -1.0f, false);
}

void GameManager::SetMenu() {
    SetGameStateValue(GameStates::MENU);
    if (uiManager) uiManager->SetMenu();
    SetAnalyticsData();
    LogState();
}

void GameManager::SetLevelComplete() {
    if (_gameState == GameStates::LEVELCOMPLETE) return;
    SetGameStateValue(GameStates::LEVELCOMPLETE);
    if (uiManager) uiManager->SetLevelComolete();
    SetAnalyticsData();
    engine::Publisher::GameFinished(true, 0);
    LogState();
}

void GameManager::SetGameOver() {
    if (_gameState == GameStates::GAMEOVER) return;
    SetGameStateValue(GameStates::GAMEOVER);
    if (uiManager) uiManager->SetGameOver();
    SetAnalyticsData();
    engine::Publisher::GameFinished(false, 0);
    LogState();
}

void GameManager::SetAnalyticsData() {
    if (!analyticsHelper) return;
    switch (_gameState) {
        case GameStates::MENU:
            analyticsHelper->SetMajorEvents(AnalyticsStart::LEVELSTART);
            break;
        case GameStates::LEVELCOMPLETE:
            analyticsHelper->SetMajorEvents(AnalyticsStart::LEVELCOMPLETED);
            break;
        case GameStates::GAMEOVER:
            analyticsHelper->SetMajorEvents(AnalyticsStart::LEVELFAIL);
            break;
        case GameStates::GAME:
            break;
    }
}

void GameManager::LoadNextLevel() {
    // One level per request: a second tap before the next level's scene is in would skip a level.
    if (_nextLevelLoading || !Managers::LevelManager::CanLoad) return;
    // The order of the writes keeps a kill at any moment sound. The level's progress is cleared in
    // memory and reaches the disk in the one store save that advances the level and records whose
    // save file is on disk; killed before it, the completed level comes back whole. The file goes
    // after the save, when the next level's Saver meets a file of another level.
    OnLevelLeave.InvokeGuarded("OnLevelLeave", this);
    using Players::Stores::PlayerLevelStore;
    engine().store().SetInt(PlayerLevelStore::SavedLevelKey, PlayerLevelStore::GetCurrentLevel());
    PlayerLevelStore::SetNextLevel();
    engine().store().Save();
    if (!LevelManager) {
        engine::Log::Error("GameManager: LevelManager is not set; the next level is not loaded", &gameObject());
        return;
    }
    LevelManager->LoadScene();
    _nextLevelLoading = !Managers::LevelManager::CanLoad;  // a load that could not start ends here
}

void LevelInfo::Start() {
    if (GameManager* manager = GameManager::Instance.get())
        manager->SetMenu();
    else
        engine::Log::Warning("LevelInfo: no GameManager is running; the level does not enter MENU", &gameObject());
}

void GameManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<GameManager>("GameManager")
        .Field("LevelManager", &GameManager::LevelManager)
        .Field("uiManager", &GameManager::uiManager)
        .Field("analyticsHelper", &GameManager::analyticsHelper);
}

void LevelInfo::RegisterKind(engine::level::Kinds& kinds) { kinds.Register<LevelInfo>("LevelInfo"); }

}  // namespace Managers
