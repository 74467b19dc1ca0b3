#include "platform/sdk/publisher.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr double kTimeTolerance = 1e-4;   // seconds; frame times summed in float fall short by this much
constexpr std::size_t kKeptCalls = 1024;  // the record keeps 512 to 1024 of the latest calls
constexpr std::size_t kCallKinds = 5;     // PublisherCall's values
static_assert(static_cast<std::size_t>(PublisherCall::SettingsWindow) + 1 == kCallKinds);

struct Ad {
    bool rewarded = false;
    double closesAt = 0;  // real engine time
    // The game as the ad found it, given back when it closes.
    float resumeTimeScale = 1;
    bool pausedApplication = false;  // the ad paused it (it was running)
    std::vector<Publisher::Callback> interstitialCallbacks;
    std::function<void(bool)> rewardedCallback;
    bool granted = false;
};

// The stand-in's state in the running engine; closes the ad on screen once its time is up.
class PublisherState final : public EngineService {
public:
    explicit PublisherState(Engine& engine) : EngineService{FrameStage::PerFrame}, _engine(engine) {
        calls.reserve(kKeptCalls);
    }
    void Run(FrameStage) override {
        if (ad && _engine.time().unscaledTime + kTimeTolerance >= ad->closesAt) Publisher::CloseAd();
    }

    PublisherSettings settings;
    std::vector<PublisherRecord> calls;  // the latest ones: see Record
    std::array<int, kCallKinds> counts{};
    std::string line;  // the log line being written, kept for its storage
    std::optional<Ad> ad;
    std::optional<double> lastInterstitialStart;

private:
    Engine& _engine;
};

PublisherState& PublisherService() { return Engine::Current().Service<PublisherState>(); }

// Keeps the latest calls: once the record is full, the older half goes, so that a long game
// neither grows it without end nor allocates for it. Every call is counted.
PublisherRecord& Record(PublisherCall call) {
    PublisherState& s = PublisherService();
    PublisherRecord record{call};
    if (Engine* e = Engine::TryCurrent()) {
        record.time = e->time().unscaledTime;
        record.frame = e->time().frameCount;
    }
    ++s.counts[static_cast<std::size_t>(call)];
    if (s.calls.size() == kKeptCalls)
        s.calls.erase(s.calls.begin(), s.calls.begin() + static_cast<std::ptrdiff_t>(kKeptCalls / 2));
    return s.calls.emplace_back(record);
}

// Opens an ad that closes `seconds` of real time from now. While it is up the game stands
// still as on a phone: the application is paused and game time stops. False without a running
// engine.
bool OpenAd(Ad ad, float seconds) {
    Engine* e = Engine::TryCurrent();
    if (!e || !(seconds > 0)) return false;
    ad.closesAt = e->time().unscaledTime + seconds;
    ad.resumeTimeScale = e->time().timeScale;
    ad.pausedApplication = !e->paused();
    PublisherService().ad = std::move(ad);
    e->SetTimeScale(0);
    if (PublisherService().ad->pausedApplication) e->SetApplicationPause(true);
    return true;
}

// Gives the game back its time scale and, if the ad paused it, its focus.
void ResumeAfter(const Ad& ad) {
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    e->SetTimeScale(ad.resumeTimeScale);
    if (ad.pausedApplication) e->SetApplicationPause(false);
}

}  // namespace

void Publisher::ShowInterstitial(Callback onComplete, float delay, bool forced) {
    PublisherState& s = PublisherService();
    PublisherRecord& record = Record(PublisherCall::Interstitial);
    record.delay = delay;
    record.forced = forced;
    // The request's line with what came of it, written into the kept buffer (the game asks at
    // every pick-up); built whole at each use, since what runs in between may ask again.
    const auto tell = [&s, delay, forced](const char* outcome, std::optional<float> seconds = std::nullopt) {
        // Numbers as a stream writes a float: six significant digits, no trailing zeros.
        s.line.clear();
        auto out = std::back_inserter(s.line);
        fmt::format_to(out, "Publisher: ShowInterstitial (delay {0:g}, forced {1}): {2}", delay, forced, outcome);
        if (seconds) fmt::format_to(out, "{0:g} s", *seconds);
        Log::Info(s.line);
    };
    if (!onComplete) Log::Warning("Publisher: ShowInterstitial without a callback");

    if (s.ad) {
        tell("waits for the ad on screen");
        if (onComplete) s.ad->interstitialCallbacks.push_back(std::move(onComplete));
        return;
    }
    Engine* e = Engine::TryCurrent();
    const double now = e ? e->time().unscaledTime : 0.0;
    const bool due = forced || !s.lastInterstitialStart ||
                     now + kTimeTolerance >= *s.lastInterstitialStart + s.settings.interstitialIntervalSeconds;
    if (due && s.settings.interstitialSeconds > 0) {  // the ad is only made when one may go up
        Ad ad;
        if (onComplete) ad.interstitialCallbacks.push_back(onComplete);
        if (OpenAd(std::move(ad), s.settings.interstitialSeconds)) {
            record.adShown = true;
            s.lastInterstitialStart = now;
            tell("showing an ad for ", s.settings.interstitialSeconds);
            return;
        }
    }
    tell("no ad");
    if (onComplete) onComplete();
}

void Publisher::ShowRewarded(std::function<void(bool)> onComplete) {
    PublisherState& s = PublisherService();
    PublisherRecord& record = Record(PublisherCall::Rewarded);
    if (!onComplete) Log::Warning("Publisher: ShowRewarded without a callback");

    if (s.ad) {
        Log::Info("Publisher: ShowRewarded: another ad is on screen, no reward");
        if (onComplete) onComplete(false);
        return;
    }
    const bool granted = s.settings.rewardOutcome == RewardOutcome::Granted;
    Ad ad;
    ad.rewarded = true;
    ad.granted = granted;
    ad.rewardedCallback = onComplete;
    if (OpenAd(std::move(ad), s.settings.rewardedSeconds)) {
        record.adShown = true;
        Log::Info(
            fmt::format("Publisher: ShowRewarded: showing a rewarded ad for {0:g} s", s.settings.rewardedSeconds));
        return;
    }
    Log::Info(std::string("Publisher: ShowRewarded: reward ") + (granted ? "granted" : "refused"));
    if (onComplete) onComplete(granted);
}

void Publisher::GameStarted(int level) {
    Record(PublisherCall::GameStarted).level = level;
    Log::Info("Publisher: GameStarted (level " + std::to_string(level) + ")");
}

void Publisher::GameFinished(bool success, int score) {
    PublisherRecord& record = Record(PublisherCall::GameFinished);
    record.success = success;
    record.score = score;
    Log::Info(fmt::format("Publisher: GameFinished (success {0}, score {1})", success, score));
}

void Publisher::ShowSettingsWindow() {
    Record(PublisherCall::SettingsWindow);
    Log::Info("Publisher: ShowSettingsWindow");
}

PublisherSettings& Publisher::Settings() { return PublisherService().settings; }

bool Publisher::IsShowingAd() { return PublisherService().ad.has_value(); }

void Publisher::CloseAd() {
    PublisherState& s = PublisherService();
    if (!s.ad) return;
    // Taken off the screen first: a callback may ask for the next ad.
    Ad ad = std::move(*s.ad);
    s.ad.reset();
    ResumeAfter(ad);
    if (ad.rewarded) {
        if (ad.rewardedCallback) GuardedCall("rewarded ad callback", nullptr, [&] { ad.rewardedCallback(ad.granted); });
        return;
    }
    for (auto& callback : ad.interstitialCallbacks) GuardedCall("interstitial ad callback", nullptr, callback);
}

const std::vector<PublisherRecord>& Publisher::Calls() { return PublisherService().calls; }

int Publisher::Count(PublisherCall call) { return PublisherService().counts[static_cast<std::size_t>(call)]; }

}  // namespace engine
