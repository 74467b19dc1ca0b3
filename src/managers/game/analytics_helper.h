#pragma once
// Forwards the level progression events to the two analytics SDKs through thin adapters.

#include "managers/game_states.h"
#include "platform/core/component.h"
#include "platform/level/kinds_fwd.h"

namespace Analytics {

// Adapter over the progression SDK. Progression names read "Level {n}".
class ProgressionAnalyticsHelper {
public:
    // Asks the SDK to initialise. The same call serves whatever the platform's tracking-permission
    // prompt answers (not determined, restricted, denied, authorised); this platform has no prompt.
    void Initialize();
    void LevelStart(int level);
    void LevelComplete(int level);
    void LevelFail(int level);
};

// Adapter over the app-events SDK; a component so that it can activate the SDK when the first
// scene starts. Its level events ("Level {n} Started", "... Completed", "... Failed", value 1,
// no parameters) are skipped silently while the SDK is not initialised.
class AppEventAnalyticsHelper : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    static void LevelStart(int level);
    static void LevelComplete(int level);
    static void LevelFail(int level);

protected:
    // Reports the app's activation, initialising the SDK first when it is not yet.
    void Start() override;
};

class AnalyticsHelper : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    ProgressionAnalyticsHelper progressionAnalyticsHelper;

    // Reports the event with the current level to both adapters.
    void SetMajorEvents(Managers::AnalyticsStart currentEvent);
    // The level being played (LevelManager::GetGameLevel).
    int CurrentLevel() const;

protected:
    void Start() override;
};

}  // namespace Analytics
