#pragma once
// Stand-ins for the two analytics SDKs: a progression SDK (level start, complete, fail) and an
// app-events SDK (app activation, named events). Nothing leaves the device: every event is kept
// in memory for tests and appended as one JSON line to "analytics.jsonl" in the persistent data
// folder. Both SDKs, their settings and the in-memory record start afresh with every engine.

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    std::string sdk;   // "progression" or "appevents"
    std::string type;  // "initialize", "progression", "activate" or "event"
    // Progression events: "Start", "Complete" or "Fail"; initialisation of the app-events SDK:
    // "Succeeded" or "Failed".
    std::string status;
    std::string name;                               // progression name or app-event name
    std::optional<float> valueToSum;                // app events
    std::map<std::string, std::string> parameters;  // app events
    double time = 0;                                // real seconds since the engine started
    std::int64_t frame = 0;

    nlohmann::json ToJson() const;
};

class AnalyticsLog {
public:
    AnalyticsLog() = delete;
    static constexpr const char* kFileName = "analytics.jsonl";

    static const std::vector<AnalyticsEvent>& Events();
    // Events with this name (progression and app events alike).
    static int Count(std::string_view name);
    // Where the lines go; empty without a running engine (the events are then kept in memory only).
    static std::string FilePath();
};

enum class ProgressionStatus { Start, Complete, Fail };

class ProgressionAnalytics {
public:
    ProgressionAnalytics() = delete;

    // Once; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();
    // Dropped with a warning before Initialize, as the real SDK drops them.
    static void NewProgressionEvent(ProgressionStatus status, std::string_view progression);
};

struct AppEventsSettings {
    // False makes initialisation fail: the callback still runs, IsInitialized stays false.
    bool initialisationSucceeds = true;
};

class AppEvents {
public:
    AppEvents() = delete;

    // Initialises and then runs `onInitComplete` (at once; the real SDK may take a while). When
    // already initialised the callback runs at once and nothing else happens.
    static void Initialize(std::function<void()> onInitComplete = {});
    static bool IsInitialized();
    // No user account exists on this platform.
    static bool IsLoggedIn() { return false; }
    // These two are dropped with a warning before a successful Initialize.
    static void ActivateApp();
    static void LogAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                            const std::map<std::string, std::string>& parameters = {});

    static AppEventsSettings& Settings();
};

}  // namespace engine
