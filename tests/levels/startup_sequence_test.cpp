/*
 * Runs the whole app from the Main scene to a playable level and checks what a player would see,
 * hear and cause to be reported. The fixture registers the app's scenes and keeps two ordered
 * lists, the scenes as they load and the states as they are announced, which the tests compare
 * whole. Time passes only through Frames, directly or inside RunUntil. Button presses go through
 * Tap, while the end of a level is set straight on GameManager, which exists only once Main has
 * been loaded.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "managers/settings/audio_manager.h"
#include "managers/settings/setting_manager.h"
#include "managers/stores/player_level_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/files.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/publisher.h"
#include "platform/ui/ui.h"
#include "touch.h"

using Managers::GameManager;
using Managers::GameStates;
using Strings = std::vector<std::string>;

namespace {

// Reads the loading fill at the very end of every frame, after every component has run.
class FillSampler : public engine::EngineService {
public:
    explicit FillSampler(engine::Engine& engine) : EngineService{engine::FrameStage::Late}, _engine(engine) {}
    // Frames without an object of that name add no sample. The object is looked up afresh in each
    // frame, because it comes and goes with its scene.
    void Run(engine::FrameStage) override {
        if (auto* fill = _engine.Find(Levels::LoadingFillName))
            fills.push_back(fill->GetComponent<engine::Image>()->fillAmount());
    }
    // One value per sampled frame, in frame order: the front is the first fill seen and the back
    // the last.
    std::vector<float> fills;

private:
    engine::Engine& _engine;
};

class StartupSequenceTest : public testing_support::EngineTest {
protected:
    // Nothing clears these lists, so after RestartEngine they still hold the entries of the first
    // run.
    Strings scenes, states;
    // Declared after the lists, so the tokens are destroyed first, while the vectors their
    // listeners append to still exist.
    engine::Subscription stateToken, sceneToken;

    void SetUp() override {
        Levels::RegisterAppScenes(Engine());
        sceneToken = Engine().AddSceneLoadedListener([this](engine::Scene& s) { scenes.push_back(s.name()); });
        stateToken = GameManager::OnGameStateChange.Subscribe(
            [this](GameStates s) { states.push_back(Managers::GameStateName(s)); });
    }
    // Runs at least one frame before it looks. Both conditions matter: a new manager reads GAME
    // before any transition, so the state alone could match too early, and after a restart the
    // list still ends in the old run's MENU, so the list alone could too.
    void RunUntil(GameStates state, int maxFrames = 60) {
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (GameManager::Instance && GameManager::Instance->GameState() == state && !states.empty() &&
                states.back() == Managers::GameStateName(state))
                return;
        }
        // FAIL leaves only this helper; the calling test carries on with its next line.
        FAIL() << "did not reach " << Managers::GameStateName(state);
    }
    // Taps the named button where it shows, as a player would.
    bool Tap(std::string_view name) { return testing_support::TapButton(Engine(), name); }
    // The analytics file, one event name (with its status) per line.
    Strings AnalyticsFile() {
        // Each line of the file is one JSON object, turned into "sdk type name status". A file
        // that can't be read gives an empty list, and a line that is not JSON throws out of parse
        // and fails the test.
        Strings out;
        std::istringstream lines(engine::Files::ReadAllText(engine::AnalyticsLog::FilePath()).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::json::parse(line);
            std::string entry = j.value("sdk", "") + " " + j.value("type", "");
            // Added only when the key is present, so an entry without a name reads "appevents
            // activate", with no trailing space to upset the comparison.
            if (j.contains("name")) entry += " " + j.value("name", "");
            if (j.contains("status")) entry += " " + j.value("status", "");
            out.push_back(entry);
        }
        return out;
    }
    // Gives the first group in this order that is both opaque and interactable, or an empty string
    // if none is. All five objects must exist, so Main has to be loaded first.
    std::string OpenGroup() {
        for (const char* name : {"MENU", "GAME", "LEVELCOMPLETE", "GAMEOVER", "LOADING"}) {
            auto* group = Engine().Find(name)->GetComponent<engine::CanvasGroup>();
            if (group->alpha() == 1 && group->interactable) return name;
        }
        return {};
    }
};

TEST_F(StartupSequenceTest, MainLoadsTheLevelThroughTheLoadingSceneAndStartsOnTheMenuButton) {
    engine::LogCapture log;
    // Asked for before any scene loads, so that the first sample is the fill's starting value.
    auto& sampler = Engine().Service<FillSampler>();
    Engine().LoadScene("Main");
    Frames(1);
    EXPECT_EQ(OpenGroup(), "LOADING");
    RunUntil(GameStates::MENU);
    EXPECT_EQ(scenes, (Strings{"Main", "LoadScene", "level-1"}));
    // The fill rose from empty to full while the loading scene was up.
    ASSERT_GE(sampler.fills.size(), 3u);
    EXPECT_FLOAT_EQ(sampler.fills.front(), 0.0f);
    // Equal neighbours count as sorted: the fill may stand still for a frame but not drop.
    EXPECT_TRUE(std::is_sorted(sampler.fills.begin(), sampler.fills.end()));
    EXPECT_FLOAT_EQ(sampler.fills.back(), 1.0f);
    EXPECT_EQ(OpenGroup(), "MENU");
    EXPECT_FALSE(Tap(Levels::NextLevelButtonName));  // hidden screens take no taps
    EXPECT_TRUE(
        Utility::Audio::AudioManager::Instance->GetSound(Utility::Audio::SoundEnum::MENULOOP)->source()->isPlaying());

    ASSERT_TRUE(Tap(Levels::StartButtonName));
    EXPECT_EQ(GameManager::Instance->GameState(), GameStates::GAME);  // no ad: at once
    // Comparing the whole list also rules out a state announced twice. GAME as the value before
    // the first transition is not announced.
    EXPECT_EQ(states, (Strings{"MENU", "GAME"}));
    EXPECT_EQ(OpenGroup(), "GAME");
    EXPECT_EQ(Engine().Find(Levels::LevelLabelName)->GetComponent<engine::TextLabel>()->text(), "LEVEL 1");
    EXPECT_EQ(log.Count("MENU"), 1);
    EXPECT_EQ(log.Count("GAME"), 1);
    EXPECT_EQ(engine::Publisher::Count(engine::PublisherCall::GameStarted), 1);
    // Order matters here: both SDKs start before the level is reported, and each then reports it
    // in its own form. "Level 1 Start" is the name "Level 1" followed by the status "Start".
    EXPECT_EQ(AnalyticsFile(),
              (Strings{"progression initialize", "appevents initialize Succeeded", "appevents activate",
                       "progression progression Level 1 Start", "appevents event Level 1 Started"}));
}

TEST_F(StartupSequenceTest, WithAnAdTheMenuStaysUntilTheAdCloses) {
    engine::Publisher::Settings().interstitialSeconds = 1.0f;
    Engine().LoadScene("Main");
    RunUntil(GameStates::MENU);
    ASSERT_TRUE(Tap(Levels::StartButtonName));
    // The one-second ad is still open after these thirty frames; RunUntil then allows up to sixty
    // more for it to close.
    Frames(30);
    EXPECT_EQ(GameManager::Instance->GameState(), GameStates::MENU);
    EXPECT_TRUE(engine::Publisher::IsShowingAd());
    RunUntil(GameStates::GAME);
    EXPECT_EQ(OpenGroup(), "GAME");
}

TEST_F(StartupSequenceTest, NextLevelAndRetryGoThroughTheirButtons) {
    Engine().LoadScene("Main");
    RunUntil(GameStates::MENU);
    ASSERT_TRUE(Tap(Levels::StartButtonName));
    GameManager::Instance->SetLevelComplete();
    ASSERT_TRUE(Tap(Levels::NextLevelButtonName));
    // The screen shows until the next level's menu: a second tap meanwhile skips no level.
    ASSERT_TRUE(Tap(Levels::NextLevelButtonName));
    RunUntil(GameStates::MENU);
    // Two taps on the next-level button moved the number from 1 to 2, not to 3.
    EXPECT_EQ(Players::Stores::PlayerLevelStore::GetCurrentLevel(), 2);
    EXPECT_EQ(Engine().activeScene().name(), "level-2");
    EXPECT_EQ(engine::AnalyticsLog::Count("Level 2 Started"), 1);

    ASSERT_TRUE(Tap(Levels::StartButtonName));
    GameManager::Instance->SetGameOver();
    Frames(40);  // the retry control grows in
    ASSERT_TRUE(Tap(Levels::TryAgainButtonName));
    RunUntil(GameStates::MENU);
    EXPECT_EQ(Engine().activeScene().name(), "level-2");
    EXPECT_EQ(engine::AnalyticsLog::Count("Level 2 Started"), 2);
    EXPECT_EQ(engine::AnalyticsLog::Count("Level 2 Failed"), 1);
    // The next level goes through LoadScene, while a retry loads level-2 again directly, hence the
    // two equal names at the end.
    EXPECT_EQ(scenes, (Strings{"Main", "LoadScene", "level-1", "LoadScene", "level-2", "level-2"}));
}

TEST_F(StartupSequenceTest, SoundAndVibrationChoicesSurviveARestart) {
    Engine().LoadScene("Main");
    RunUntil(GameStates::MENU);
    ASSERT_TRUE(Tap(Levels::SoundButtonName));
    ASSERT_TRUE(Tap(Levels::VibrationButtonName));
    EXPECT_TRUE(engine::AudioListener::pause());
    RestartEngine();
    Levels::RegisterAppScenes(Engine());
    // The restart ended the subscription made in SetUp, so it is made again. The scene listener is
    // not, as this test does not look at the scene list.
    stateToken = GameManager::OnGameStateChange.Subscribe(
        [this](GameStates s) { states.push_back(Managers::GameStateName(s)); });
    Engine().LoadScene("Main");
    RunUntil(GameStates::MENU);
    // The restored choices must reach the audio listener, both icons and the setting manager
    // without another tap.
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_EQ(Engine().Find("SoundIcon")->GetComponent<engine::Image>()->sprite, "sound_off");
    EXPECT_EQ(Engine().Find("VibrationIcon")->GetComponent<engine::Image>()->sprite, "vibration_off");
    EXPECT_FALSE(Engine().FindObjectOfType<Managers::SettingManager>()->isVibrationEnabled());
}

}  // namespace
