/*
 * Turns level starts, completions and failures into events for two analytics SDKs. SetMajorEvents
 * reads the current level once and passes it to both adapters, so their reports agree on the
 * number. Progression events are forwarded without a readiness check, while app events go through
 * LogLevelEvent, which first asks whether its SDK is initialised. The SDKs are started separately,
 * each from the Start of its own component, so neither start waits for the other.
 */
#include "managers/game/analytics_helper.h"

#include <fmt/format.h>

#include <string>

#include "managers/scenes/level_manager.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"
#include "platform/sdk/analytics.h"

namespace Analytics {
namespace {
// The status travels beside the name, so the start, completion and failure of a level share one
// name here, unlike the app events, whose names contain the outcome.
std::string LevelName(int level) { return fmt::format("Level {0}", level); }

// Nothing is queued: an event that comes before initialisation has finished is not sent later.
void LogLevelEvent(const std::string& name) {
    if (!engine::AppEvents::IsInitialized()) return;
    engine::AppEvents::LogAppEvent(name, 1.0f);
}
}  // namespace

void ProgressionAnalyticsHelper::Initialize() { engine::ProgressionAnalytics::Initialize(); }

void ProgressionAnalyticsHelper::LevelStart(int level) {
    engine::ProgressionAnalytics::NewProgressionEvent(engine::ProgressionStatus::Start, LevelName(level));
}

void ProgressionAnalyticsHelper::LevelComplete(int level) {
    engine::ProgressionAnalytics::NewProgressionEvent(engine::ProgressionStatus::Complete, LevelName(level));
}

void ProgressionAnalyticsHelper::LevelFail(int level) {
    engine::ProgressionAnalytics::NewProgressionEvent(engine::ProgressionStatus::Fail, LevelName(level));
}

void AppEventAnalyticsHelper::Start() {
    if (engine::AppEvents::IsInitialized()) {
        engine::AppEvents::ActivateApp();
        return;
    }
    engine::AppEvents::Initialize([] {
        // The callback receives no result, so success is read back from the SDK before the
        // activation is reported.
        if (!engine::AppEvents::IsInitialized()) {
            engine::Log::Error("AppEventAnalyticsHelper: the app-events SDK failed to initialise");
            return;
        }
        engine::AppEvents::ActivateApp();
        engine::Log::Info(std::string("AppEventAnalyticsHelper: logged in ") +
                          (engine::AppEvents::IsLoggedIn() ? "true" : "false") + ", initialised " +
                          (engine::AppEvents::IsInitialized() ? "true" : "false"));
    });
}

void AppEventAnalyticsHelper::LevelStart(int level) { LogLevelEvent(fmt::format("Level {0} Started", level)); }
void AppEventAnalyticsHelper::LevelComplete(int level) { LogLevelEvent(fmt::format("Level {0} Completed", level)); }
void AppEventAnalyticsHelper::LevelFail(int level) { LogLevelEvent(fmt::format("Level {0} Failed", level)); }

void AnalyticsHelper::Start() { progressionAnalyticsHelper.Initialize(); }

int AnalyticsHelper::CurrentLevel() const { return Managers::LevelManager::GetGameLevel(); }

void AnalyticsHelper::SetMajorEvents(Managers::AnalyticsStart currentEvent) {
    const int level = CurrentLevel();
    // For level 3, LEVELSTART gives the progression SDK the Start status with "Level 3" and the
    // app-events SDK "Level 3 Started". A value outside the three cases reports nothing.
    switch (currentEvent) {
        case Managers::AnalyticsStart::LEVELSTART:
            progressionAnalyticsHelper.LevelStart(level);
            AppEventAnalyticsHelper::LevelStart(level);
            break;
        case Managers::AnalyticsStart::LEVELCOMPLETED:
            progressionAnalyticsHelper.LevelComplete(level);
            AppEventAnalyticsHelper::LevelComplete(level);
            break;
        case Managers::AnalyticsStart::LEVELFAIL:
            progressionAnalyticsHelper.LevelFail(level);
            AppEventAnalyticsHelper::LevelFail(level);
            break;
    }
}

void AppEventAnalyticsHelper::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<AppEventAnalyticsHelper>("AppEventAnalyticsHelper");
}

void AnalyticsHelper::RegisterKind(engine::level::Kinds& kinds) { kinds.Register<AnalyticsHelper>("AnalyticsHelper"); }

}  // namespace Analytics
