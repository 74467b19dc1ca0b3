/*
 * Checks the sound and vibration switches end to end: a tap on a panel button writes the setting
 * to the store, and the audio listener, the icons and the SettingManager's haptics follow it.
 * SettingsTest sets up its scene in Build, which the restart test calls again on a new engine to
 * see the stored values applied. AudioManagerTest makes managers by hand from lists of Sound
 * records and checks their sources, a stop that depends on list order, and the rule that a second
 * manager gives way to the first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "managers/settings/audio_manager.h"
#include "managers/settings/setting_manager.h"
#include "managers/settings/settings_panel_manager.h"
#include "managers/settings/vibration.h"
#include "managers/stores/player_setting_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/haptics/haptics.h"
#include "platform/sdk/publisher.h"
#include "platform/ui/ui.h"
#include "touch.h"

using Players::Stores::PlayerSettingStore;
using Players::Stores::SettingType;
using Utility::Audio::AudioManager;
using Utility::Audio::Sound;
using Utility::Audio::SoundEnum;

namespace {

// The settings panel on a screen canvas, with its buttons in a column and its images, and a
// SettingManager, on one scene.
class SettingsTest : public testing_support::EngineTest {
protected:
    // Both pointers lead into the scene that Build loads and are set again by each Build; between
    // RestartEngine and the next Build they must not be used.
    UI::SettingsPanelManager* panel = nullptr;
    Managers::SettingManager* settings = nullptr;

    void SetUp() override { Build(); }
    // Separate from SetUp because a restarted engine needs the scene registered and loaded again.
    void Build() {
        Engine().RegisterScene("Main", [this](engine::Engine& e, engine::Scene&) {
            settings = &e.CreateObject("Settings").AddComponent<Managers::SettingManager>();
            auto& root = e.CreateObject("Panel");
            root.AddComponent<engine::Canvas>();
            root.AddComponent<engine::RectTransform>();
            float y = 0;
            auto button = [&](const char* name) {
                auto& object = e.CreateObject(name, &root.transform());
                // y drops by 150 before it is used, so the three buttons stand at -150, -300 and
                // -450 and no two share a place.
                object.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, y -= 150});
                return &object.AddComponent<engine::Button>();
            };
            auto image = [&](const char* name) {
                return &e.CreateObject(name, &root.transform()).AddComponent<engine::Image>();
            };
            auto& p = root.AddComponent<UI::SettingsPanelManager>();
            p.SettingsButton = button("SettingsButton");
            p.soundBtn = button("Sound");
            p.soundImage = image("SoundIcon");
            p.soundEnabledIcon = "sound_on";
            p.soundDisabledIcon = "sound_off";
            p.vibrationBtn = button("Vibration");
            p.vibrationImage = image("VibrationIcon");
            p.vibrationEnabledIcon = "vibration_on";
            p.vibrationDisabledIcon = "vibration_off";
            panel = &p;
        });
        Engine().LoadScene("Main");
        // FirstStartShowsBothEnabled reads the icons without running a frame of its own, so one
        // has to pass here.
        Frames(1);
    }
    bool Tap(const char* name) { return testing_support::TapButton(Engine(), name); }
    std::string Icon(const char* name) { return Engine().Find(name)->GetComponent<engine::Image>()->sprite; }
};

TEST_F(SettingsTest, StoredValuesReadAsOnOnlyWhenOne) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // An absent key counts as on, which gives a first start both switches on. 2 and -1 count as
    // off, so the rule is equality with 1, not any nonzero value.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        for (SettingType type : {SettingType::IsSoundEnabled, SettingType::IsVibrationEnabled}) {
            const std::string key(Players::Stores::SettingKey(type));
            if (c.stored)
                Engine().store().SetInt(key, *c.stored);
            else
                Engine().store().DeleteKey(key);
            const bool on = type == SettingType::IsSoundEnabled ? PlayerSettingStore::IsSoundEnabled()
                                                                : PlayerSettingStore::IsVibrationEnabled();
            // -99 only marks an absent key in the failure text; -1 would look like the stored
            // case.
            EXPECT_EQ(on, c.on) << key << " = " << c.stored.value_or(-99);
        }
    }
}

TEST_F(SettingsTest, FirstStartShowsBothEnabled) {
    EXPECT_EQ(Icon("SoundIcon"), "sound_on");
    EXPECT_EQ(Icon("VibrationIcon"), "vibration_on");
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(settings->isVibrationEnabled());
}

TEST_F(SettingsTest, SoundToggleStoresThePauseAndTellsSubscribersAfterStoring) {
    std::vector<std::pair<SettingType, int>> told;
    // Reads the store inside the callback, so each pair holds the value at the moment of the
    // notice. Were subscribers told before the write, the pairs would carry the value from before
    // each tap instead of 0 and then 1.
    auto token = PlayerSettingStore::OnSettingChange.Subscribe(
        [&](SettingType t) { told.emplace_back(t, Engine().store().GetInt("IsSoundEnabled", -1)); });
    ASSERT_TRUE(Tap("Sound"));
    EXPECT_EQ(Engine().store().GetInt("IsSoundEnabled", -1), 0);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_EQ(Icon("SoundIcon"), "sound_off");
    ASSERT_TRUE(Tap("Sound"));
    EXPECT_EQ(Engine().store().GetInt("IsSoundEnabled", -1), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(told, (std::vector<std::pair<SettingType, int>>{{SettingType::IsSoundEnabled, 0},
                                                              {SettingType::IsSoundEnabled, 1}}));
}

TEST_F(SettingsTest, VibrationSwitchGatesOnlyTheManagersOwnHaptics) {
    settings->VibrateLight(engine::HapticKind::LightImpact);
    settings->VibrateLight(engine::HapticKind::MediumImpact);
    settings->VibrateTransient();
    EXPECT_EQ(engine::Haptics::Count(engine::HapticKind::LightImpact), 1);
    EXPECT_EQ(engine::Haptics::Count(engine::HapticKind::MediumImpact), 1);
    // Fatal, because back() below needs at least one event. The transient was sent last, so it is
    // the event that back() returns.
    ASSERT_EQ(engine::Haptics::Count(engine::HapticKind::Transient), 1);
    EXPECT_EQ(engine::Haptics::Events().back().intensity, 1.0f);
    EXPECT_EQ(engine::Haptics::Events().back().sharpness, 1.0f);

    ASSERT_TRUE(Tap("Vibration"));
    EXPECT_FALSE(settings->isVibrationEnabled());
    EXPECT_EQ(Icon("VibrationIcon"), "vibration_off");
    // Empties the record so that the next check sees just the events sent after the switch went
    // off, and the count at the end can be exactly 1.
    engine::Haptics::Clear();
    settings->VibrateLight(engine::HapticKind::LightImpact);
    settings->VibrateTransient();
    EXPECT_TRUE(engine::Haptics::Events().empty());
    engine::Haptics::LightImpact();  // other systems play straight through the package
    EXPECT_EQ(engine::Haptics::Count(engine::HapticKind::LightImpact), 1);
}

TEST_F(SettingsTest, SettingsWindowOpensOnEveryOtherClick) {
    std::vector<int> opened;
    for (int click = 1; click <= 5; ++click) {
        ASSERT_TRUE(Tap("SettingsButton"));
        // Count is a running total: {1, 1, 2, 2, 3} means that clicks 1, 3 and 5 opened the window
        // and clicks 2 and 4 did not.
        opened.push_back(engine::Publisher::Count(engine::PublisherCall::SettingsWindow));
    }
    EXPECT_EQ(opened, (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST_F(SettingsTest, SwitchesSurviveARestartOnTheSameDataFolder) {
    ASSERT_TRUE(Tap("Sound"));
    ASSERT_TRUE(Tap("Vibration"));
    RestartEngine();
    EXPECT_FALSE(engine::AudioListener::pause());  // a fresh engine starts unpaused
    // The pause flag itself did not survive; loading the scene again sets it from the stored
    // switch.
    Build();
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_FALSE(settings->isVibrationEnabled());
    EXPECT_EQ(Icon("SoundIcon"), "sound_off");
    EXPECT_EQ(Icon("VibrationIcon"), "vibration_off");
    settings->VibrateTransient();
    EXPECT_TRUE(engine::Haptics::Events().empty());
}

TEST_F(SettingsTest, VibrationGoesToTheAndroidVibrator) {
    EXPECT_TRUE(Utility::Vibration::HasVibrator());
    EXPECT_TRUE(Utility::Vibration::isAndroid());
    Utility::Vibration::Vibrate(40);
    ASSERT_EQ(engine::Haptics::Count(engine::HapticKind::Vibrate), 1);
    EXPECT_EQ(engine::Haptics::Events().back().milliseconds, 40);
}

class AudioManagerTest : public testing_support::EngineTest {
protected:
    // Adds the component while the object is inactive, since on an active one the set-up would run
    // before Sounds is filled. SetActive(true) then runs it with the full list, so the sources
    // exist and PlayAtStart sounds play when Make returns, without a frame in between.
    AudioManager& Make(std::vector<Sound> sounds, const char* name = "Audio") {
        auto& go = Engine().CreateObject(name);
        go.SetActive(false);
        auto& manager = go.AddComponent<AudioManager>();
        manager.Sounds = std::move(sounds);
        go.SetActive(true);
        return manager;
    }
    // A looping record whose clip is called "menu" for MENULOOP and "game" for any other name;
    // volume and pitch keep the record's defaults.
    static Sound Loop(SoundEnum name, bool playAtStart = false) {
        Sound s;
        s.Name = name;
        s.SoundClip = engine::AudioClip(name == SoundEnum::MENULOOP ? "menu" : "game", 30);
        s.Loop = true;
        s.PlayAtStart = playAtStart;
        return s;
    }
};

TEST_F(AudioManagerTest, EachSoundGetsAConfiguredSourceOfItsOwn) {
    Sound menu = Loop(SoundEnum::MENULOOP, true);
    menu.Volume = 0.25f;
    menu.Pitch = 1.5f;
    auto& manager = Make({menu, Loop(SoundEnum::GAMELOOP)});
    // Make gets copies of the records, so the source has to be read through GetSound from the
    // manager's own record; the local menu is not the one that was set up.
    auto* menuSource = manager.GetSound(SoundEnum::MENULOOP)->source();
    auto* gameSource = manager.GetSound(SoundEnum::GAMELOOP)->source();
    ASSERT_TRUE(menuSource && gameSource);
    EXPECT_NE(menuSource, gameSource);
    EXPECT_EQ(&menuSource->gameObject(), &manager.gameObject());
    EXPECT_EQ(menuSource->clip().name(), "menu");
    EXPECT_FLOAT_EQ(menuSource->volume(), 0.25f);
    EXPECT_FLOAT_EQ(menuSource->pitch(), 1.5f);
    EXPECT_TRUE(menuSource->loop());
    EXPECT_TRUE(menuSource->isPlaying());  // PlayAtStart
    EXPECT_FALSE(gameSource->isPlaying());
    EXPECT_FLOAT_EQ(gameSource->volume(), 0.5f);  // the record's default
    EXPECT_EQ(&AudioManager::Instance->gameObject().scene(), &Engine().keptScene());
}

// The call deals with the list from the front and ends at the exempt sound, which it also starts:
// MENULOOP was not played before, yet plays afterwards. With {GAMELOOP, MENULOOP} the game loop
// comes first and is stopped; with {MENULOOP, GAMELOOP} the exempt sound comes first and the game
// loop plays on.
TEST_F(AudioManagerTest, StopAllSoundExceptOneStopsOnlyTheSoundsBeforeIt) {
    struct Case {
        std::vector<SoundEnum> order;
        bool gameLoopPlaysAfter;
    };
    for (const Case& c : {Case{{SoundEnum::GAMELOOP, SoundEnum::MENULOOP}, false},
                          Case{{SoundEnum::MENULOOP, SoundEnum::GAMELOOP}, true}}) {
        std::vector<Sound> sounds;
        for (SoundEnum name : c.order) sounds.push_back(Loop(name));
        auto& manager = Make(sounds);
        manager.Play(SoundEnum::GAMELOOP);
        manager.StopAllSoundExceptOne(SoundEnum::MENULOOP);
        EXPECT_TRUE(manager.GetSound(SoundEnum::MENULOOP)->source()->isPlaying());
        EXPECT_EQ(manager.GetSound(SoundEnum::GAMELOOP)->source()->isPlaying(), c.gameLoopPlaysAfter);
        // The next round's manager would count as a second one while this one stands, so the
        // object goes at once, without waiting for a frame, and Instance is cleared with it.
        Engine().DestroyImmediate(manager.gameObject());
        AudioManager::Instance = nullptr;
    }
}

TEST_F(AudioManagerTest, UnknownSoundsAndMissingSourcesAreReported) {
    engine::LogCapture log;
    auto& manager = Make({Loop(SoundEnum::MENULOOP)});
    manager.Play(SoundEnum::GAMELOOP);
    manager.Stop(SoundEnum::GAMELOOP);
    EXPECT_EQ(manager.GetSound(SoundEnum::GAMELOOP), nullptr);
    EXPECT_EQ(log.Count("Sound Not Exists"), 3);
    // Not handed to a manager, so it has no source. Play and Pause share one message, hence the
    // count of 2 for that text and 1 for the one from Stop.
    Sound loose = Loop(SoundEnum::GAMELOOP);
    loose.Play();
    loose.Pause();
    loose.Stop();
    EXPECT_EQ(log.Count("Can not play sound without setting audio source"), 2);
    EXPECT_EQ(log.Count("Can not stop sound without setting audio source"), 1);
}

TEST_F(AudioManagerTest, ASecondManagerGoesWithoutPlaying) {
    auto& first = Make({Loop(SoundEnum::MENULOOP, true)}, "First");
    // First already holds Instance, so the set-up of Second makes no sources. Its object is gone
    // after the next frame, and second must not be used from then on.
    auto& second = Make({Loop(SoundEnum::MENULOOP, true)}, "Second");
    EXPECT_EQ(AudioManager::Instance.get(), &first);
    EXPECT_EQ(second.GetComponent<engine::AudioSource>(), nullptr);
    Frames(1);
    EXPECT_EQ(Engine().Find("Second"), nullptr);
    EXPECT_EQ(Engine().FindObjectsOfType<AudioManager>(true).size(), 1u);
}

}  // namespace
