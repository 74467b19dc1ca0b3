#pragma once
// The one persistent owner of the game's state. Tells every OnGameStateChange subscriber
// synchronously after each change (so a subscriber sees the new GameState), then switches the
// screen through UIManager, reports progression to the analytics and game start and finish to
// the publisher SDK. Other systems find the character here: GameManager::Instance->player.

#include "managers/game/analytics_helper.h"
#include "managers/game/ui_manager.h"
#include "managers/game_states.h"
#include "managers/player_record.h"
#include "managers/scenes/level_manager.h"
#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/level/kinds_fwd.h"

namespace Managers {

class GameManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The first GameManager; later ones destroy their own object at creation. Empty while there
    // is none.
    static inline engine::EngineScoped<engine::Handle<GameManager>> Instance;
    // Told after every state assignment, in subscription order.
    static inline engine::EngineScoped<engine::SubscriberList<GameStates>> OnGameStateChange;
    // Told by LoadNextLevel before the next level's number is stored: the level being left
    // forgets its own progress (its panels', hiring points' and tutorial's keys, in memory; its
    // save file is left to the next level's Saver), so that a later visit of its scene, a replay
    // beyond the level list, starts as placed. The balance and the settings are not the level's
    // and stay. Subscribers write nothing of the level afterwards and never save the store: it is
    // saved once right after, with the next level's number.
    static inline engine::EngineScoped<engine::SubscriberList<>> OnLevelLeave;

    // The character, registered by the player subsystem when the level's character is created.
    engine::Handle<Players::Player> player;
    engine::Handle<Managers::LevelManager> LevelManager;
    engine::Handle<UIManager> uiManager;
    // May be empty: analytics are then skipped.
    engine::Handle<Analytics::AnalyticsHelper> analyticsHelper;

    // GAME until the first transition.
    GameStates GameState() const { return _gameState; }

    // Dispatches to SetGame, SetMenu, SetLevelComplete or SetGameOver; other values do nothing.
    void SetState(GameStates state);
    // Enters GAME in the completion callback of the publisher's interstitial request (at once
    // when no ad shows). Runs again when already in GAME.
    void SetGame();
    // Enters MENU at once and reports the level's start; runs again when already in MENU.
    void SetMenu();
    // Enter their state at once, once: a repeat while in that state does nothing.
    void SetLevelComplete();
    void SetGameOver();
    // Clears the level's progress (OnLevelLeave), advances the stored level, saves the store and
    // loads the level; the state stays until the level sets MENU. Does nothing while a load is
    // under way (from this request until the next state change, or while LevelManager.CanLoad is
    // false).
    void LoadNextLevel();

protected:
    void Awake() override;
    // Shows the loading view and loads the stored level.
    void Start() override;

private:
    void SetGameStateValue(GameStates state);
    void SetAnalyticsData();
    void LogState() const;

    GameStates _gameState = GameStates::GAME;
    bool _nextLevelLoading = false;  // LoadNextLevel's load is under way
};

// Placed in every level scene: when it first becomes active the game enters MENU.
class LevelInfo : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void Start() override;
};

}  // namespace Managers
