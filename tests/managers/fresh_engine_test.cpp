/*
 * Checks that restarting the engine leaves nothing of the previous run in the class-wide
 * registries, such as events, pools, caches, delayed calls and SDK logs. A table pairs each
 * registry with a step that fills it and a step that tells whether it reads as new. The single
 * test runs all the fills, restarts once and only then runs the checks. A further registry is
 * covered by adding a row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "foundation/events/event.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/timing/delay_invoker.h"
#include "foundation/triggers/collider_cache.h"
#include "managers/game/game_manager.h"
#include "managers/scenes/level_manager.h"
#include "managers/stores/player_setting_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/camera/screen.h"
#include "platform/haptics/haptics.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/publisher.h"
#include "platform/tween/tweens.h"

using Managers::GameManager;
using Managers::LevelManager;
using Players::Stores::PlayerSettingStore;

namespace {

// A class-wide event, as the game declares them.
struct Farm {
    // This kind of event has two things to reset, its name in EventManager and its own Call, and
    // the row for it checks both.
    static inline Events::Event<int> OnHarvest;
};

// Each registry: how a running game fills it, and whether it reads as a fresh program's.
struct Registry {
    // Printed when the check fails, to tell which registry kept its content.
    const char* name;
    std::function<void(engine::Engine&)> fill;
    // Runs after the restart and gets no engine passed in; a check that needs one asks
    // Engine::Current().
    std::function<bool()> fresh;
};

class FreshEngineTest : public testing_support::EngineTest {};

TEST_F(FreshEngineTest, AFreshEngineStartsWithEveryRegistryEmpty) {
    // Declared before the table because two fills capture it by reference. It outlives the
    // restart, so the old tokens can still be questioned at the end.
    std::vector<engine::Subscription> tokens;
    const Registry registries[] = {
        {"GameManager::OnGameStateChange",
         [&](engine::Engine&) {
             tokens.push_back(GameManager::OnGameStateChange.Subscribe([](Managers::GameStates) {}));
         },
         [] { return GameManager::OnGameStateChange.Count() == 0; }},
        {"PlayerSettingStore::OnSettingChange",
         [&](engine::Engine&) {
             tokens.push_back(PlayerSettingStore::OnSettingChange.Subscribe([](Players::Stores::SettingType) {}));
         },
         [] { return PlayerSettingStore::OnSettingChange.Count() == 0; }},
        {"LevelManager's load state",
         [](engine::Engine&) {
             // Both fields are moved off their fresh values, an empty name and true; a fill that
             // left one at its default would prove nothing about it.
             LevelManager::CurrentLoadingSceneName = "Level 3";
             LevelManager::CanLoad = false;
         },
         [] { return LevelManager::CurrentLoadingSceneName.empty() && LevelManager::CanLoad; }},
        {"pools", [](engine::Engine& e) { Pooling::PoolShortcuts::Pool(&e.CreateObject("Wool"), "Wool"); },
         [] { return Pooling::PoolManager<engine::GameObject>::FindPool("Wool") == nullptr; }},
        {"pool numbers",
         [](engine::Engine& e) { Pooling::Pool<engine::GameObject> unnamed(&e.CreateObject("Cotton"), 0); },
         [] {
             // The Cotton pool took a number before the restart, so drawing 1 here shows that the
             // numbering began again. The check uses up a number itself.
             engine::Engine& e = engine::Engine::Current();
             return Pooling::Pool<engine::GameObject>(&e.CreateObject("Iron"), 0).UniqueId == 1;
         }},
        {"events", [](engine::Engine&) { Farm::OnHarvest.StartListening(Events::Callback<void(int)>([](int) {})); },
         [] { return !Events::EventManager::IsRegistered(Farm::OnHarvest.Name) && !Farm::OnHarvest.Call; }},
        {"caches", [](engine::Engine&) { CacheDictionaryShortcuts::Cache(7, std::string("seven")); },
         [] { return !CacheDictionaryShortcuts::GetCache<int>(std::string("seven")).has_value(); }},
        {"delayed calls", [](engine::Engine&) { DelayInvoker::DODelay(60, [] {}); },
         [] { return DelayInvoker::PendingCount() == 0; }},
        {"haptics", [](engine::Engine&) { engine::Haptics::LightImpact(); },
         [] { return engine::Haptics::Events().empty(); }},
        {"analytics",
         [](engine::Engine&) {
             engine::AppEvents::Initialize();
             engine::AppEvents::LogAppEvent("Harvest");
         },
         [] { return engine::AnalyticsLog::Events().empty(); }},
        {"publisher", [](engine::Engine&) { engine::Publisher::GameStarted(4); },
         [] { return engine::Publisher::Calls().empty(); }},
        {"audio clips", [](engine::Engine&) { engine::AudioClip::Register(engine::AudioClip("Moo", 1)); },
         [] { return !engine::AudioClip::Find("Moo"); }},
        {"screen", [](engine::Engine&) { engine::Screen::SetResolution(640, 480); },
         [] { return engine::Screen::width() == engine::Screen::kDefaultWidth; }},
        {"tweens", [](engine::Engine&) { engine::Tweens::Delay(60); },
         [] { return engine::Tweens::Instance().ActiveCount() == 0; }},
    };
    // No frame runs between the fills and the restart, so the delayed call and the tween are still
    // pending when the old engine goes.
    for (const Registry& r : registries) r.fill(Engine());
    RestartEngine();
    // EXPECT lets the loop go on after a failure, so one stale registry does not hide another.
    for (const Registry& r : registries) EXPECT_TRUE(r.fresh()) << r.name;
    // The zero counts above show the events' side; this shows that the holders of the tokens can
    // tell their subscriptions have ended.
    for (const engine::Subscription& token : tokens) EXPECT_FALSE(token.active());
}

}  // namespace
