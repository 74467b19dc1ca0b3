/*
 * Drives the game's screens through GameManager state changes and checks what each one shows: the
 * level label, the grow-in of the game over items, the reset of the level complete items and the
 * fade of the settings backdrop. The screens live in a scene of their own and are kept while the
 * shell's "Main" scene loads, so a screen test calls StartToMenu before it touches the
 * GameManager. Time moves through Frames and RunFor, which lets a check catch a tween halfway. The
 * particle tests need no shell.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "managers/screens/game_canvas_manager.h"
#include "managers/screens/game_over_canvas_manager.h"
#include "managers/screens/level_complete_canvas_manager.h"
#include "managers/screens/menu_canvas_manager.h"
#include "managers/settings/particle_manager.h"
#include "managers/stores/player_level_store.h"
#include "platform/core/random.h"
#include "platform/tween/tweens.h"
#include "shell_fixture.h"

using Managers::GameManager;
using Managers::GameStates;
using namespace UI::CanvasManagers;

namespace {

// The shell with the four screen behaviours on its screen groups.
class ScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        shell_testing::RegisterShell(Engine());
        Engine().RegisterScene("Screens", [](engine::Engine& e, engine::Scene&) {
            auto child = [&](engine::GameObject& parent, const char* name) -> engine::GameObject& {
                return e.CreateObject(name, &parent.transform());
            };
            auto& game = e.CreateObject("GameScreen");
            auto& label = child(game, "Level").AddComponent<engine::TextLabel>();
            game.AddComponent<GameCanvasManager>().level = label;

            auto& over = e.CreateObject("GameOverScreen");
            auto& overManager = over.AddComponent<GameOverCanvasManager>();
            overManager.tryAgain = child(over, "TryAgain");
            overManager.gameOverText = child(over, "GameOverText");

            auto& complete = e.CreateObject("LevelCompleteScreen");
            auto& completeManager = complete.AddComponent<LevelCompleteCanvasManager>();
            completeManager.nextLevel = child(complete, "NextLevel");
            completeManager.levelCompleteText = child(complete, "LevelCompleteText");

            auto& menu = e.CreateObject("MenuScreen");
            auto& backdrop = child(menu, "SettingsBackground");
            backdrop.AddComponent<engine::CanvasGroup>();
            menu.AddComponent<MenüCanvasManager>().settingsBackground = backdrop;
            // StartToMenu loads "Main" next; a screen not kept here would go away with the
            // "Screens" scene.
            for (auto* screen : {&game, &over, &complete, &menu}) e.DontDestroyOnLoad(*screen);
        });
    }
    // Stores the level before either scene loads, so start-up code already finds it, and loads the
    // screens ahead of the GameManager whose states they follow.
    void StartToMenu(int level = 1) {
        Engine().store().SetInt(Players::Stores::PlayerLevelStore::CurrentLevelKey, level);
        Engine().LoadScene("Screens");
        Engine().LoadScene("Main");
        // The GameManager may not exist yet, or not be in MENU yet, so this polls for up to 30
        // frames, half a second, and goes on as soon as the state is reached.
        for (int i = 0; i < 30 && !(GameManager::Instance && GameManager::Instance->GameState() == GameStates::MENU);
             ++i)
            Frames(1);
        ASSERT_EQ(GameManager::Instance->GameState(), GameStates::MENU);
    }
    engine::Vector3 Scale(const char* name) { return Engine().Find(name)->transform().localScale(); }
};

TEST_F(ScreensTest, EnteringGameShowsTheStoredLevel) {
    StartToMenu(12);
    GameManager::Instance->SetGame();
    EXPECT_EQ(Engine().Find("Level")->GetComponent<engine::TextLabel>()->text(), "LEVEL 12");
    struct Case {
        int level;
        std::string text;
    };
    // 16777217 is one more than 2^24, the first whole number a 32-bit float cannot hold, and
    // 2147483647 is the largest 32-bit int; both must come out digit for digit.
    for (const Case& c : {Case{3, "LEVEL 3"}, Case{1, "LEVEL 1"}, Case{16777217, "LEVEL 16777217"},
                          Case{2147483647, "LEVEL 2147483647"}})
        EXPECT_EQ(GameCanvasManager::LevelText(c.level), c.text);
}

TEST_F(ScreensTest, GameOverGrowsInOnceAndMenuResetsTheLevelCompleteScreen) {
    StartToMenu();
    EXPECT_EQ(Scale("TryAgain"), engine::Vector3::zero());
    EXPECT_EQ(Scale("NextLevel"), engine::Vector3::zero());
    GameManager::Instance->SetGameOver();
    Frames(15);  // a quarter of a second: on the way
    EXPECT_GT(Scale("TryAgain").x, 0.0f);
    GameManager::Instance->SetGameOver();  // refused by the GameManager: no second grow-in
    // One tween each for TryAgain and GameOverText, still running after 15 frames.
    EXPECT_EQ(engine::Tweens::Instance().ActiveCount(), 2);
    // 45 frames in all, 0.75 s, by which the grow-in has to be finished.
    Frames(30);
    EXPECT_EQ(Scale("TryAgain"), engine::Vector3::one());
    EXPECT_EQ(Scale("GameOverText"), engine::Vector3::one());

    // No level is completed in this test, so NextLevel is scaled up by hand; otherwise its zero
    // after SetMenu would prove nothing.
    Engine().Find("NextLevel")->transform().SetLocalScale(engine::Vector3::one());
    GameManager::Instance->SetMenu();
    EXPECT_EQ(Scale("NextLevel"), engine::Vector3::zero());
    EXPECT_EQ(Scale("LevelCompleteText"), engine::Vector3::zero());
}

TEST_F(ScreensTest, SettingsBackdropFadesInThenOut) {
    StartToMenu();
    auto* menu = Engine().FindObjectOfType<MenüCanvasManager>();
    auto* backdrop = menu->canvasSettingsBack.get();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->alpha(), 0.0f);
    menu->OnOffSettings();
    EXPECT_TRUE(menu->isSettingsOn);
    Engine().RunFor(0.6f, 1.0f / 60.0f);
    EXPECT_LT(backdrop->alpha(), 1.0f);  // the fade in takes 0.7 s
    Engine().RunFor(0.2f, 1.0f / 60.0f);
    EXPECT_EQ(backdrop->alpha(), 1.0f);
    menu->OnOffSettings();
    EXPECT_FALSE(menu->isSettingsOn);
    // The fade out gets less time than the 0.7 s of the fade in: it must be through within 0.55 s.
    Engine().RunFor(0.55f, 1.0f / 60.0f);
    EXPECT_EQ(backdrop->alpha(), 0.0f);
}

TEST_F(ScreensTest, ARepeatedToggleEndsWhereTheLastOneAsked) {
    StartToMenu();
    auto* menu = Engine().FindObjectOfType<MenüCanvasManager>();
    menu->OnOffSettings();
    Frames(2);
    menu->OnOffSettings();  // off again while the fade in still runs
    // A full second outlasts both fades, so a fade in left running would show below as an alpha
    // above 0.
    Engine().RunFor(1.0f, 1.0f / 60.0f);
    EXPECT_FALSE(menu->isSettingsOn);
    EXPECT_EQ(menu->canvasSettingsBack->alpha(), 0.0f);
}

class ParticleManagerTest : public testing_support::EngineTest {};

TEST_F(ParticleManagerTest, ARandomEffectPlaysAndGoesBackToItsPool) {
    auto& manager = Engine().CreateObject("Particles").AddComponent<Managers::ParticleManager>();
    EXPECT_EQ(Managers::ParticleManager::Instance(), &manager);
    for (const char* name : {"Sparks", "Smoke"}) {
        auto& tmpl = Engine().CreateTemplate(name).AddComponent<engine::ParticleSystem>();
        // With play on awake off, an effect that plays was started by the manager and not by
        // waking up.
        tmpl.SetPlayOnAwake(false);
        manager.ParticleList.push_back(tmpl);
    }
    // Forces the next integer draw to 1, the index of "Smoke" in ParticleList.
    engine::Random::QueueIntDraws({1});
    engine::ParticleSystem* effect = manager.SpawnRandomParticle({1, 2, 3});
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject().name, "Smoke");
    EXPECT_EQ(effect->transform().position(), (engine::Vector3{1, 2, 3}));
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->transform().parent(), nullptr);
    // Brackets the return to the pool: still active at 1.4 s, inactive at 1.6 s. The object is
    // switched off, not destroyed, so effect can still be compared with the next spawn.
    Engine().RunFor(1.4f, 1.0f / 60.0f);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    Engine().RunFor(0.2f, 1.0f / 60.0f);
    EXPECT_FALSE(effect->gameObject().activeSelf());
    // The next spawn of that template reuses the pooled copy.
    engine::Random::QueueIntDraws({1});
    EXPECT_EQ(manager.SpawnRandomParticle({0, 0, 0}), effect);
}

TEST_F(ParticleManagerTest, AnEmptyListIsReported) {
    auto& manager = Engine().CreateObject("Particles").AddComponent<Managers::ParticleManager>();
    engine::LogCapture log;
    EXPECT_EQ(manager.SpawnRandomParticle({}), nullptr);
    EXPECT_TRUE(log.Contains("ParticleList is empty"));
}

}  // namespace
