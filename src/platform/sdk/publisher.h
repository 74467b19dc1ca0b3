#pragma once
// Stand-in for the publisher SDK: advertisements, game start and finish reports, its settings
// window. No advertisement is real; an "ad" is a wait of real engine time before the callback,
// set through Settings(). While an ad is up the game is paused as a phone pauses it: the
// components hear OnApplicationPause(true) and the time scale is 0; when it closes, the time
// scale it found comes back and the components hear OnApplicationPause(false) (unless the
// application was already paused), before the callbacks run. Every call writes one log line
// and is recorded for tests: the record keeps the latest 1024 calls at least (once full, the
// older half is dropped) and counts all of them. Settings, record and any ad on screen start
// afresh with every engine.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/inplace_function.h"

namespace engine {

enum class PublisherCall { Interstitial, Rewarded, GameStarted, GameFinished, SettingsWindow };

enum class RewardOutcome { Granted, Refused };

struct PublisherSettings {
    // Real seconds an interstitial ad stays up before its callback runs; 0 shows none and calls
    // back at once.
    float interstitialSeconds = 0;
    // Least real seconds from the start of one interstitial ad to the next; requests in between
    // are called back at once. Forced requests ignore it.
    float interstitialIntervalSeconds = 0;
    // What a rewarded ad reports, and after how many real seconds (0: at once).
    RewardOutcome rewardOutcome = RewardOutcome::Granted;
    float rewardedSeconds = 0;
};

struct PublisherRecord {
    PublisherCall call;
    float delay = -1;      // Interstitial
    bool forced = false;   // Interstitial
    bool adShown = false;  // Interstitial, Rewarded: an ad went up for this request
    int level = 0;         // GameStarted
    bool success = false;  // GameFinished
    int score = 0;         // GameFinished
    double time = 0;       // real seconds since the engine started
    std::int64_t frame = 0;
};

class Publisher {
public:
    Publisher() = delete;

    // Runs `onComplete` exactly once: at once when no ad is shown, or when the ad closes.
    // `delay` is the caller's wish for how long the SDK should hold the ad back (negative: the
    // SDK's default); it is recorded, the pacing comes from the settings. `forced` shows an ad
    // even inside the interval. A request while an ad is up is called back when that ad closes.
    // The completion of an interstitial request: captures of up to 48 bytes are kept without a
    // heap allocation (the game asks at every pick-up).
    using Callback = InplaceFunction<void(), 48>;
    static void ShowInterstitial(Callback onComplete, float delay = -1.0f, bool forced = false);
    // Runs `onComplete` exactly once with whether the reward was earned: after the rewarded ad,
    // or at once with false when another ad is up.
    static void ShowRewarded(std::function<void(bool rewarded)> onComplete);
    static void GameStarted(int level);
    static void GameFinished(bool success, int score);
    static void ShowSettingsWindow();

    static PublisherSettings& Settings();
    static bool IsShowingAd();
    // Closes the ad on screen now, as the player's close button would; its callbacks run.
    static void CloseAd();

    // The latest calls (512 to 1024 of them once that many were made), in order.
    static const std::vector<PublisherRecord>& Calls();
    // Every call of that kind since the engine started.
    static int Count(PublisherCall call);
};

}  // namespace engine
