/*
 * Records the events of two analytics interfaces, progression and app events, in memory and as one
 * JSON object per line in a file. A public call checks its interface's initialised flag and builds
 * an event; Add then stamps time and frame, has Append write it out, and stores it in the list.
 * List, flags and settings live in a service of the current engine. Each interface must be
 * initialised first, or its events are dropped with a warning.
 */
#include "platform/sdk/analytics.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// The events and SDK switches of the running engine.
struct AnalyticsState final : EngineService {
    explicit AnalyticsState(Engine&) {}
    std::vector<AnalyticsEvent> events;
    bool progressionInitialized = false;
    bool appEventsInitialized = false;
    AppEventsSettings appEventsSettings;
    bool writeFailed = false;  // the failure has been logged; later failures stay quiet
};

// Looked up on each call instead of being cached, so the state is that of whichever engine is
// current.
AnalyticsState& AnalyticsService() { return Engine::Current().Service<AnalyticsState>(); }

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "?";
}

// True when the file has text whose last line has no line end (cut short, or written by hand).
bool EndsWithoutNewline(const std::string& path) {
    // Opening at the end makes tellg the file size. A missing or empty file returns false, as it
    // has no line to finish.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

void Append(const AnalyticsEvent& event) {
    AnalyticsState& s = AnalyticsService();
    const std::string path = AnalyticsLog::FilePath();
    if (path.empty()) return;
    std::string line = event.ToJson().dump() + "\n";
    bool ok =
        Files::DirectoryExists(Files::PersistentDataPath()) || Files::CreateDirectory(Files::PersistentDataPath());
    if (ok) {
        // Without this, the new event would join the unfinished line and neither could be parsed
        // as JSON on its own.
        if (EndsWithoutNewline(path)) line.insert(0, "\n");
        std::ofstream out(path, std::ios::binary | std::ios::app);
        // Flushing before the result is taken matters because a buffered write can fail as late as
        // that, on a full disk for example.
        ok = out && (out << line) && out.flush();
    }
    // After a failure, later events still attempt the write; the flag silences just the repeated
    // message.
    if (!ok && !s.writeFailed) {
        s.writeFailed = true;
        Log::Error("Analytics: could not append to " + path + "; events are kept in memory only");
    }
}

AnalyticsEvent Event(const char* sdk, const char* type, std::string name = {}) {
    AnalyticsEvent event;
    event.sdk = sdk;
    event.type = type;
    event.name = std::move(name);
    return event;
}

void Add(AnalyticsEvent event) {
    if (Engine* e = Engine::TryCurrent()) {
        // Overwrites any time or frame the caller set.
        event.time = e->time().unscaledTime;
        event.frame = e->time().frameCount;
    }
    // Must come before the next line, which moves the event's contents into the list. The event is
    // kept there whether or not the write succeeded.
    Append(event);
    AnalyticsService().events.push_back(std::move(event));
}

}  // namespace

nlohmann::json AnalyticsEvent::ToJson() const {
    nlohmann::json j{{"sdk", sdk}, {"type", type}, {"time", time}, {"frame", frame}};
    // Empty fields are left out, so a reader must allow for missing keys. valueToSum is tested for
    // presence, not size, so a value of 0 is still written, and parameters appear for type "event"
    // even when there are none.
    if (!status.empty()) j["status"] = status;
    if (!name.empty()) j["name"] = name;
    if (valueToSum) j["valueToSum"] = *valueToSum;
    if (type == "event") j["parameters"] = parameters;
    return j;
}

// Refers to the live list: recording another event may move its elements, so don't keep iterators
// or element references across such a call.
const std::vector<AnalyticsEvent>& AnalyticsLog::Events() { return AnalyticsService().events; }

// Compares the name alone, across both interfaces and whatever the status. A Start and a Complete
// for the same progression count as 2.
int AnalyticsLog::Count(std::string_view name) {
    const auto& events = AnalyticsService().events;
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [name](const AnalyticsEvent& e) { return e.name == name; }));
}

std::string AnalyticsLog::FilePath() {
    // Append takes an empty path to mean there is nothing to write.
    if (!Engine::TryCurrent()) return {};
    return Files::Combine(Files::PersistentDataPath(), kFileName);
}

// --- Progression SDK -----------------------------------------------------------------------

void ProgressionAnalytics::Initialize() {
    AnalyticsState& s = AnalyticsService();
    // A repeated call records nothing, so the list gets a single initialize event for this
    // interface.
    if (s.progressionInitialized) return;
    s.progressionInitialized = true;
    Add(Event("progression", "initialize"));
}

bool ProgressionAnalytics::IsInitialized() { return AnalyticsService().progressionInitialized; }

void ProgressionAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    // A dropped event reaches neither the list nor the file, and it is not replayed after
    // initialisation.
    if (!AnalyticsService().progressionInitialized) {
        Log::Warning("Analytics: progression event '" + std::string(progression) +
                     "' dropped: the SDK is not initialised");
        return;
    }
    AnalyticsEvent event = Event("progression", "progression", std::string(progression));
    event.status = StatusName(status);
    Add(std::move(event));
}

// --- App-events SDK ------------------------------------------------------------------------

void AppEvents::Initialize(std::function<void()> onInitComplete) {
    AnalyticsState& s = AnalyticsService();
    if (!s.appEventsInitialized) {
        // The outcome comes from the settings. After a failure the flag stays false, so the next
        // call tries again and records another event; after a success, later calls skip this
        // block.
        s.appEventsInitialized = s.appEventsSettings.initialisationSucceeds;
        AnalyticsEvent event = Event("appevents", "initialize");
        event.status = s.appEventsInitialized ? "Succeeded" : "Failed";
        Add(std::move(event));
    }
    // Runs before Initialize returns, on failure and on repeated calls too, so the callback has to
    // ask IsInitialized for the outcome.
    if (onInitComplete) onInitComplete();
}

bool AppEvents::IsInitialized() { return AnalyticsService().appEventsInitialized; }

void AppEvents::ActivateApp() {
    if (!AnalyticsService().appEventsInitialized) {
        Log::Warning("Analytics: app activation dropped: the app-events SDK is not initialised");
        return;
    }
    Add(Event("appevents", "activate"));
}

void AppEvents::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters) {
    if (!AnalyticsService().appEventsInitialized) {
        Log::Warning("Analytics: app event '" + std::string(name) + "' dropped: the app-events SDK is not initialised");
        return;
    }
    // Name and parameters are copied into the event, so the caller's data need not outlive the
    // call.
    AnalyticsEvent event = Event("appevents", "event", std::string(name));
    event.valueToSum = valueToSum;
    event.parameters = parameters;
    Add(std::move(event));
}

// Gives write access to the live settings. Set initialisationSucceeds before Initialize, which
// stops reading it once it has succeeded.
AppEventsSettings& AppEvents::Settings() { return AnalyticsService().appEventsSettings; }

}  // namespace engine
