/*
 * Drives GameManager through its states and checks what a transition touches: the state value, the
 * subscribers, the open screen and the reports to analytics and the publisher. The scenes come
 * from RegisterShell, and most tests begin with StartToMenu, which loads Main and runs frames
 * until the level itself has set MENU. Settings such as the stored level or a failing SDK start
 * have to be in place before that load, since start-up reads them. The later fixtures leave out
 * the common SetUp, either to choose such options first or to try the canvas group helper on bare
 * objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "managers/stores/player_level_store.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/publisher.h"
#include "shell_fixture.h"
#include "touch.h"

using Managers::GameManager;
using Managers::GameStates;
using Strings = std::vector<std::string>;

namespace {

class GameManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override { shell_testing::RegisterShell(Engine()); }

    // Main must have been loaded before this is called. The instance is read on each call, because
    // a restart replaces the manager.
    GameManager& Game() { return *GameManager::Instance; }
    std::string Open() { return shell_testing::OpenGroup(Engine()); }
    // Starts the app and runs it until the level has set MENU.
    void StartToMenu() {
        Engine().LoadScene("Main");
        RunToMenu();
    }
    // Runs until the level has set MENU.
    void RunToMenu() {
        // Looks before it runs a frame, so it returns at once if MENU is already set; a test that
        // waits for another level must have left MENU first. After thirty frames it gives up and
        // the assertion reports it.
        for (int i = 0; i < 30 && !(GameManager::Instance && Game().GameState() == GameStates::MENU); ++i) Frames(1);
        ASSERT_EQ(Game().GameState(), GameStates::MENU);
    }
    // Lists the events in the order sent, as "name:status" or just the name: a level start gives
    // "Level 1:Start" from one SDK and "Level 1 Started" from the other. Entries without a name
    // are left out.
    static Strings EventNames() {
        Strings names;
        for (const auto& e : engine::AnalyticsLog::Events())
            if (!e.name.empty()) names.push_back(e.status.empty() ? e.name : e.name + ":" + e.status);
        return names;
    }
};

TEST_F(GameManagerTest, StartUpShowsLoadingThenTheLevelsMenu) {
    engine::LogCapture log;
    Engine().LoadScene("Main");
    EXPECT_EQ(Game().GameState(), GameStates::GAME);  // the default, before any transition
    Frames(1);
    EXPECT_EQ(Open(), "LOADING");
    // LOADING is a screen without a state of its own, so the manager still reads GAME while it is
    // open.
    EXPECT_EQ(Game().GameState(), GameStates::GAME);
    RunToMenu();
    EXPECT_EQ(Engine().activeScene().name(), "L1");
    EXPECT_EQ(Open(), "MENU");
    EXPECT_TRUE(log.Contains("MENU"));
    // The start of a level is reported when the level sets MENU, before the player has begun.
    EXPECT_EQ(EventNames(), (Strings{"Level 1:Start", "Level 1 Started"}));
    EXPECT_TRUE(engine::ProgressionAnalytics::IsInitialized());
    EXPECT_TRUE(engine::AppEvents::IsInitialized());
    // The managers survived both scene loads.
    EXPECT_EQ(&GameManager::Instance->gameObject().scene(), &Engine().keptScene());
}

TEST_F(GameManagerTest, SubscribersSeeTheNewStateBeforeTheScreenSwitches) {
    StartToMenu();
    std::vector<std::pair<GameStates, std::string>> seen;
    // The first subscriber notes the value it is given and the screen open at that moment; the
    // second reads the state back from the manager, to show that it is set before anyone is told.
    auto first = GameManager::OnGameStateChange.Subscribe([&](GameStates s) { seen.emplace_back(s, Open()); });
    auto second =
        GameManager::OnGameStateChange.Subscribe([&](GameStates) { seen.emplace_back(Game().GameState(), "second"); });
    Game().SetGameOver();
    ASSERT_EQ(seen.size(), 2u);
    // The order is state, subscribers, screen: a listener that looks at the screen during the call
    // still finds the old one.
    EXPECT_EQ(seen[0], std::make_pair(GameStates::GAMEOVER, std::string("MENU")));
    EXPECT_EQ(seen[1], std::make_pair(GameStates::GAMEOVER, std::string("second")));
    EXPECT_EQ(Open(), "GAMEOVER");
}

// Every screen has a button in the same place: a tap there reaches the one on the shown screen.
TEST_F(GameManagerTest, OnlyTheShownScreensControlsCanBePressed) {
    StartToMenu();
    EXPECT_TRUE(testing_support::TapButton(Engine(), "MENUButton"));
    EXPECT_FALSE(testing_support::TapButton(Engine(), "GAMEButton"));
    Game().SetGame();
    EXPECT_FALSE(testing_support::TapButton(Engine(), "MENUButton"));
    EXPECT_TRUE(testing_support::TapButton(Engine(), "GAMEButton"));
}

// The steps run in order on one manager, so each row starts from the state the row above has left.
TEST_F(GameManagerTest, RepeatedTransitionsFollowTheirGuards) {
    StartToMenu();
    struct Step {
        void (GameManager::*call)();
        GameStates state;
        std::string open;
        // Just the names this step adds, not the whole list.
        Strings newEvents;
        int finishedReports;  // game-finished reports so far
    };
    // SetMenu has no guard and reports the level start again. SetLevelComplete and SetGameOver do
    // nothing when repeated, but each looks only at its own state: game over straight after level
    // complete is accepted and brings the finished reports to 2.
    const Step steps[] = {
        {&GameManager::SetMenu, GameStates::MENU, "MENU", {"Level 1:Start", "Level 1 Started"}, 0},
        {&GameManager::SetLevelComplete,
         GameStates::LEVELCOMPLETE,
         "LEVELCOMPLETE",
         {"Level 1:Complete", "Level 1 Completed"},
         1},
        {&GameManager::SetLevelComplete, GameStates::LEVELCOMPLETE, "LEVELCOMPLETE", {}, 1},
        {&GameManager::SetGameOver, GameStates::GAMEOVER, "GAMEOVER", {"Level 1:Fail", "Level 1 Failed"}, 2},
        {&GameManager::SetGameOver, GameStates::GAMEOVER, "GAMEOVER", {}, 2},
        {&GameManager::SetGame, GameStates::GAME, "GAME", {}, 2},
        {&GameManager::SetGame, GameStates::GAME, "GAME", {}, 2},
    };
    int index = 0;
    for (const Step& step : steps) {
        // Failure messages carry the row's index, counted from 0.
        SCOPED_TRACE(index++);
        // The log keeps growing, so this marks where the step's own names begin: 2 for the first
        // row, after the two names from start-up, then 4 for the second.
        const std::size_t before = EventNames().size();
        (Game().*step.call)();
        EXPECT_EQ(Game().GameState(), step.state);
        EXPECT_EQ(Open(), step.open);
        const Strings all = EventNames();
        EXPECT_EQ(Strings(all.begin() + static_cast<long>(before), all.end()), step.newEvents);
        EXPECT_EQ(engine::Publisher::Count(engine::PublisherCall::GameFinished), step.finishedReports);
    }
    EXPECT_EQ(engine::Publisher::Count(engine::PublisherCall::GameStarted), 2);  // no guard on SetGame
    const auto& finished = engine::Publisher::Calls();
    std::vector<bool> successes;
    for (const auto& call : finished)
        if (call.call == engine::PublisherCall::GameFinished) {
            successes.push_back(call.success);
            EXPECT_EQ(call.score, 0);
        }
    // One report for each finish that passed its guard, level complete first and game over second;
    // the repeats added none.
    EXPECT_EQ(successes, (std::vector<bool>{true, false}));
}

TEST_F(GameManagerTest, SetStateDispatchesAndIgnoresUnknownValues) {
    StartToMenu();
    Game().SetState(GameStates::GAMEOVER);
    EXPECT_EQ(Game().GameState(), GameStates::GAMEOVER);
    int told = 0;
    // Subscribed after the move to GAMEOVER, so that only the calls below are counted.
    auto token = GameManager::OnGameStateChange.Subscribe([&](GameStates) { ++told; });
    // None of these numbers is a state. SetState must neither change the state nor tell anyone.
    for (int bad : {4, -1, 99}) Game().SetState(static_cast<GameStates>(bad));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(Game().GameState(), GameStates::GAMEOVER);
    Game().SetState(GameStates::MENU);
    // A valid value still gets through, which proves the subscription was live while the count
    // stayed at 0.
    EXPECT_EQ(told, 1);
}

TEST_F(GameManagerTest, GameStartsAfterTheInterstitialCloses) {
    StartToMenu();
    engine::Publisher::Settings().interstitialSeconds = 0.5f;
    Game().SetGame();
    // Checked before more frames run, because later calls are added to the same list.
    const auto& request = engine::Publisher::Calls().back();
    EXPECT_EQ(request.call, engine::PublisherCall::Interstitial);
    EXPECT_FLOAT_EQ(request.delay, -1.0f);
    EXPECT_FALSE(request.forced);
    // Ten frames do not use up the half second, but forty in all do. State and screen both wait
    // for the ad to close.
    Frames(10);
    EXPECT_EQ(Game().GameState(), GameStates::MENU);  // the ad is still up
    EXPECT_EQ(Open(), "MENU");
    Frames(30);
    EXPECT_EQ(Game().GameState(), GameStates::GAME);
    EXPECT_EQ(Open(), "GAME");
    // The start is reported after the ad has closed, not when it was requested.
    EXPECT_EQ(engine::Publisher::Calls().back().call, engine::PublisherCall::GameStarted);
    EXPECT_EQ(engine::Publisher::Calls().back().level, 1);
}

TEST_F(GameManagerTest, EveryEventOfALevelCarriesItsNumber) {
    Engine().store().SetInt(Players::Stores::PlayerLevelStore::CurrentLevelKey, 3);
    StartToMenu();
    EXPECT_EQ(Engine().activeScene().name(), "L3");
    // The interstitial is requested even though no ad length is set, which puts the game-started
    // report at index 1.
    Game().SetGame();
    Game().SetGameOver();
    EXPECT_EQ(EventNames(), (Strings{"Level 3:Start", "Level 3 Started", "Level 3:Fail", "Level 3 Failed"}));
    EXPECT_EQ(engine::Publisher::Calls()[1].level, 3);  // game started, after the interstitial
}

TEST_F(GameManagerTest, AnalyticsReportTheLevelBeingPlayedAsAWholeNumber) {
    struct Case {
        int stored;
        std::string level;
    };
    // Stored values below 1 play as level 1. 16777217 is 2^24 + 1, the first whole number a 32-bit
    // float cannot hold: passed through a float it would come out as 16777216. 2147483647 is the
    // largest 32-bit int.
    for (const Case& c : {Case{0, "Level 1"}, Case{-5, "Level 1"}, Case{16777217, "Level 16777217"},
                          Case{2147483647, "Level 2147483647"}}) {
        SCOPED_TRACE(c.stored);
        // The restart empties the analytics log for each case. SetUp has served only the first
        // engine, so the shell is registered again, and the level is stored before Main loads.
        RestartEngine();
        shell_testing::RegisterShell(Engine());
        Engine().store().SetInt(Players::Stores::PlayerLevelStore::CurrentLevelKey, c.stored);
        StartToMenu();
        EXPECT_EQ(EventNames(), (Strings{c.level + ":Start", c.level + " Started"}));
    }
}

TEST_F(GameManagerTest, NextLevelLoadsWithoutChangingTheState) {
    StartToMenu();
    Game().SetLevelComplete();
    Game().LoadNextLevel();
    // The stored number moves on at once, before the new scene is up.
    EXPECT_EQ(Players::Stores::PlayerLevelStore::GetCurrentLevel(), 2);
    Frames(3);
    EXPECT_EQ(Engine().activeScene().name(), "LoadScene");
    // The state stays LEVELCOMPLETE until the new level sets MENU, and that is what lets RunToMenu
    // wait for it.
    EXPECT_EQ(Game().GameState(), GameStates::LEVELCOMPLETE);
    RunToMenu();
    EXPECT_EQ(Engine().activeScene().name(), "L2");
}

TEST_F(GameManagerTest, ASecondGameManagerDestroysItselfAndChangesNothing) {
    StartToMenu();
    GameManager* first = GameManager::Instance.get();
    const auto objectsBefore = Engine().ObjectCount();
    // Main brings its own GameManager, which now meets the kept one.
    Engine().LoadScene("Main");  // the first scene again
    Frames(3);
    EXPECT_EQ(GameManager::Instance.get(), first);
    EXPECT_EQ(Engine().FindObjectsOfType<GameManager>(true).size(), 1u);
    EXPECT_EQ(Engine().activeScene().name(), "Main");  // no second level load was started
    // A load request turns CanLoad off, so finding it on, with Main still active, shows that the
    // copy asked for no level.
    EXPECT_TRUE(Managers::LevelManager::CanLoad);
    EXPECT_LT(Engine().ObjectCount(), objectsBefore);  // the level went, the copy's objects too
    EXPECT_EQ(first->GameState(), GameStates::MENU);
}

// Has no SetUp, so that each test can choose the shell's options or the SDK settings before it
// registers the scenes.
class GameManagerWithoutAnalyticsTest : public testing_support::EngineTest {};

TEST_F(GameManagerWithoutAnalyticsTest, StatesWorkWithoutAnalytics) {
    shell_testing::RegisterShell(Engine(), {.withAnalytics = false});
    Engine().LoadScene("Main");
    Frames(12);
    auto& game = *GameManager::Instance;
    // Guards the fixed twelve frames above: if they were too few to reach MENU, the test stops
    // here.
    ASSERT_EQ(game.GameState(), GameStates::MENU);
    game.SetLevelComplete();
    EXPECT_TRUE(engine::AnalyticsLog::Events().empty());
    // The publisher gets its report whether or not there is any analytics.
    EXPECT_EQ(engine::Publisher::Count(engine::PublisherCall::GameFinished), 1);
}

TEST_F(GameManagerWithoutAnalyticsTest, AFailedAppEventsStartIsLoggedAndItsEventsSkipped) {
    // Has to be set before Main loads, because the SDK is started during start-up.
    engine::AppEvents::Settings().initialisationSucceeds = false;
    shell_testing::RegisterShell(Engine());
    engine::LogCapture log;
    Engine().LoadScene("Main");
    Frames(12);
    ASSERT_EQ(GameManager::Instance->GameState(), GameStates::MENU);
    EXPECT_TRUE(log.Contains("failed to initialise"));
    EXPECT_EQ(engine::AnalyticsLog::Count("Level 1 Started"), 0);
    EXPECT_EQ(engine::AnalyticsLog::Count("Level 1"), 1);  // the progression SDK still reports
}

class CanvasGrupHelperTest : public testing_support::EngineTest {};

TEST_F(CanvasGrupHelperTest, AnItemOutsideTheListClosesEveryItem) {
    engine::Engine& e = Engine();
    auto make = [&](const char* name) {
        auto& go = e.CreateObject(name);
        go.AddComponent<engine::CanvasGroup>();
        return engine::Handle<UI::CanvasGrupItem>(go.AddComponent<UI::CanvasGrupItem>());
    };
    UI::CanvasGrupHelper::Items items = {make("a"), make("b")};
    // Built like the others but left out of the list.
    auto outsider = make("c");
    // Opens b first, so that the call with the outsider has something to close.
    UI::CanvasGrupHelper::HideAllExceptOne(items, items[1].get());
    EXPECT_EQ(items[1]->canvasGroup()->alpha(), 1);
    EXPECT_EQ(items[0]->canvasGroup()->alpha(), 0);
    UI::CanvasGrupHelper::HideAllExceptOne(items, outsider.get());
    for (const auto& item : items) {
        EXPECT_EQ(item->canvasGroup()->alpha(), 0);
        EXPECT_FALSE(item->canvasGroup()->interactable);
        EXPECT_FALSE(item->canvasGroup()->blocksRaycasts);
    }
    // Opens one item again, so that the zero below can only come from HideAll.
    UI::CanvasGrupHelper::HideAllExceptOne(items, items[0].get());
    UI::CanvasGrupHelper::HideAll(items);
    EXPECT_EQ(items[0]->canvasGroup()->alpha(), 0);
}

}  // namespace
