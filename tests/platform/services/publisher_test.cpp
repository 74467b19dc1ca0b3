/*
 * Exercises the static Publisher interface: requests for ads, the callbacks that answer them, and
 * the record and log lines they leave. The durations in Settings() decide the path: at zero a
 * request calls back inside the call, otherwise an ad goes up and the game stands still until its
 * real time has run out or CloseAd is called. Further interstitial requests wait for that ad and
 * are answered with it. The expected frame counts rest on 60 frames to a second. Settings, record
 * and a pending ad are shared static state, which a restart of the engine resets.
 */
#include "platform/sdk/publisher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

class PublisherTest : public testing_support::EngineTest {
protected:
    // Frames until `done` holds, up to `limit`; -1 if it never does.
    template <class F>
    int FramesUntil(F done, int limit = 1000) {
        // The condition is tested after a frame has run, so the result is at least 1 even if it
        // held beforehand. A caller that expects an immediate answer has to look for it first.
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (done()) return n;
        }
        return -1;
    }
};

TEST_F(PublisherTest, AnInterstitialCallsBackAtOnceByDefault) {
    LogCapture log;
    int calls = 0;
    // The interstitial length is zero by default, so the callback has already run when this call
    // returns. The ten frames further down show that it does not run a second time.
    Publisher::ShowInterstitial([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Publisher::IsShowingAd());
    Frames(10);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(Publisher::Calls().size(), 1u);
    const PublisherRecord& r = Publisher::Calls()[0];
    EXPECT_EQ(r.call, PublisherCall::Interstitial);
    EXPECT_FLOAT_EQ(r.delay, -1.0f);
    EXPECT_FALSE(r.forced);
    EXPECT_FALSE(r.adShown);
    EXPECT_EQ(log.Count("Publisher: ShowInterstitial"), 1);
    EXPECT_TRUE(log.Contains("Publisher: ShowInterstitial (delay -1, forced false): no ad"));
    Publisher::Settings().interstitialSeconds = 1.5f;
    // With a length set, this call puts an ad on screen, so the next one finds it there and is
    // logged as waiting.
    Publisher::ShowInterstitial([] {}, 0.25f, true);
    Publisher::ShowInterstitial([] {});
    EXPECT_TRUE(log.Contains("Publisher: ShowInterstitial (delay 0.25, forced true): showing an ad for 1.5 s"));
    EXPECT_TRUE(log.Contains("Publisher: ShowInterstitial (delay -1, forced false): waits for the ad on screen"));
}

TEST_F(PublisherTest, TheRecordKeepsTheLatestCallsAndCountsEveryOne) {
    LogCapture log;
    constexpr int kCalls = 2500;
    // Each call passes its own index as the delay, which lets the check below tell which calls the
    // record has kept.
    for (int n = 0; n < kCalls; ++n) Publisher::ShowInterstitial([] {}, static_cast<float>(n));
    Publisher::GameStarted(7);
    EXPECT_EQ(Publisher::Count(PublisherCall::Interstitial), kCalls);
    EXPECT_EQ(Publisher::Count(PublisherCall::GameStarted), 1);
    const auto& calls = Publisher::Calls();
    // The record is trimmed to somewhere between 512 and 1024 entries, while Count still reports
    // all 2500 calls.
    ASSERT_GE(calls.size(), 512u);
    ASSERT_LE(calls.size(), 1024u);
    EXPECT_EQ(calls.back().level, 7);
    // The last entry is GameStarted, so size - 1 interstitials remain. With 512 entries the first
    // would carry delay 2500 - 512 + 1 = 1989 and the last, at index 510, would carry 2499.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i)
        EXPECT_FLOAT_EQ(calls[i].delay,
                        static_cast<float>(kCalls - static_cast<int>(calls.size()) + 1 + static_cast<int>(i)))
            << "the latest, in order";
}

TEST_F(PublisherTest, AnAdHoldsEveryWaitingCallbackUntilItCloses) {
    Publisher::Settings().interstitialSeconds = 1.0f;
    Engine().SetTimeScale(0);  // the ad runs on real time
    std::vector<int> order;
    Publisher::ShowInterstitial([&] { order.push_back(1); });
    EXPECT_TRUE(Publisher::IsShowingAd());
    Frames(30);
    Publisher::ShowInterstitial([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    // The ad lasts 60 frames and 30 have passed, so 30 remain. The second request neither prolongs
    // the ad nor starts another; both callbacks run in the same frame, in the order they were
    // asked for.
    EXPECT_EQ(FramesUntil([&] { return !order.empty(); }), 30);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(Publisher::IsShowingAd());
    Frames(100);
    EXPECT_EQ(order.size(), 2u);  // each exactly once
    // Only the request that opened the ad is recorded as having shown one.
    EXPECT_TRUE(Publisher::Calls()[0].adShown);
    EXPECT_FALSE(Publisher::Calls()[1].adShown);
}

// A body's listener that counts the physics-step stays it hears and the pause hooks.
struct StandingBody : Component, TriggerListener {
    int stays = 0;
    std::vector<bool> pauses;
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST_F(PublisherTest, TheGameStandsStillWhileAnAdShows) {
    struct Case {
        const char* what;
        bool rewarded;
        bool appPausedBefore;  // the ad must not wake an application that was already paused
    };
    const Case cases[] = {
        {"interstitial", false, false},
        {"rewarded", true, false},
        {"interstitial while the application is paused", false, true},
    };
    for (const auto& c : cases) {
        RestartEngine();
        GameObject& zone = Engine().CreateObject("Zone");
        auto& box = zone.AddComponent<BoxCollider>();
        box.isTrigger = true;
        GameObject& body = Engine().CreateObject("Body");
        // Zone and body are both left at their default place and so overlap, which makes the
        // number of stays a count of physics steps.
        body.AddComponent<Rigidbody>().isKinematic = true;
        body.AddComponent<SphereCollider>();
        auto& listener = body.AddComponent<StandingBody>();
        // A scale other than 1 shows that the ad brings back the former value instead of resetting
        // it to the normal one.
        Engine().SetTimeScale(0.5f);
        if (c.appPausedBefore) Engine().SetApplicationPause(true);
        Frames(10);
        // This must hold in the paused case too: an application pause alone does not stop the
        // physics steps, so a standstill later on is the ad's doing.
        ASSERT_GT(listener.stays, 0) << c.what;
        // Forgets the hook heard when the case itself paused the application.
        listener.pauses.clear();

        Publisher::Settings().interstitialSeconds = 1.0f;
        Publisher::Settings().rewardedSeconds = 1.0f;
        int callbacks = 0;
        if (c.rewarded)
            Publisher::ShowRewarded([&](bool) { ++callbacks; });
        else
            Publisher::ShowInterstitial([&] { ++callbacks; });
        const int staysBefore = listener.stays;
        // The ad's own clock runs on real time, so it closes although game time stands still.
        EXPECT_EQ(FramesUntil([&] { return callbacks > 0; }), 60) << c.what;
        EXPECT_EQ(listener.stays, staysBefore) << c.what;
        EXPECT_FLOAT_EQ(Engine().time().timeScale, 0.5f) << c.what;
        EXPECT_EQ(Engine().paused(), c.appPausedBefore) << c.what;
        // The hook hears true as the ad opens and false as it closes. If the application was
        // paused before, its state does not change and the hook stays quiet.
        const std::vector<bool> expectedPauses =
            c.appPausedBefore ? std::vector<bool>{} : std::vector<bool>{true, false};
        EXPECT_EQ(listener.pauses, expectedPauses) << c.what;
        // Long enough for a second callback to show up, and for the physics steps to resume.
        Frames(100);
        EXPECT_EQ(callbacks, 1) << c.what;
        EXPECT_GT(listener.stays, staysBefore) << c.what;
    }
}

TEST_F(PublisherTest, TheIntervalSkipsAdsUnlessForced) {
    Publisher::Settings().interstitialSeconds = 0.5f;
    Publisher::Settings().interstitialIntervalSeconds = 2.0f;
    int calls = 0;
    Publisher::ShowInterstitial([&] { ++calls; });
    // CloseAd runs the waiting callback at once. Opening and closing fall in the same frame, so
    // this test does not settle from which of the two the interval counts.
    Publisher::CloseAd();
    ASSERT_EQ(calls, 1);
    Frames(60);
    Publisher::ShowInterstitial([&] { ++calls; });  // within the interval: no ad
    EXPECT_EQ(calls, 2);
    // Forcing ignores the interval, but the callback still waits for the ad, so the count stays at
    // 2 until CloseAd makes it 3.
    Publisher::ShowInterstitial([&] { ++calls; }, -1.0f, true);
    EXPECT_TRUE(Publisher::IsShowingAd());
    EXPECT_EQ(calls, 2);
    Publisher::CloseAd();
    Frames(60);
    // Two seconds have passed since the first ad but one since the forced ad. That no ad is shown
    // proves the forced one restarted the interval.
    Publisher::ShowInterstitial([&] { ++calls; });  // one second after the forced ad: still inside
    EXPECT_EQ(calls, 4);
    Frames(60);
    Publisher::ShowInterstitial([&] { ++calls; });
    EXPECT_TRUE(Publisher::IsShowingAd());
}

TEST_F(PublisherTest, ARewardedAdReportsItsOutcomeAfterItsTime) {
    struct Case {
        const char* what;
        RewardOutcome outcome;
        float seconds;
        int expectedFrames;  // frames before the callback (0: at once)
    };
    const Case cases[] = {
        {"granted at once", RewardOutcome::Granted, 0, 0},
        {"refused at once", RewardOutcome::Refused, 0, 0},
        {"granted after an ad", RewardOutcome::Granted, 0.5f, 30},
        {"refused after an ad", RewardOutcome::Refused, 2.0f, 120},
    };
    for (const auto& c : cases) {
        RestartEngine();
        Publisher::Settings().rewardOutcome = c.outcome;
        Publisher::Settings().rewardedSeconds = c.seconds;
        std::vector<bool> answers;
        Publisher::ShowRewarded([&](bool rewarded) { answers.push_back(rewarded); });
        // With zero seconds the answer is already there, and FramesUntil would report at least 1,
        // so this case is counted as 0 directly. Otherwise 0.5 s gives 30 frames and 2 s gives
        // 120.
        const int frames = answers.empty() ? FramesUntil([&] { return !answers.empty(); }) : 0;
        EXPECT_EQ(frames, c.expectedFrames) << c.what;
        // Longer than the longest ad in the table, so a second answer would be caught.
        Frames(200);
        ASSERT_EQ(answers.size(), 1u) << c.what;
        EXPECT_EQ(answers[0], c.outcome == RewardOutcome::Granted) << c.what;
    }
}

TEST_F(PublisherTest, ARewardedRequestDuringAnAdEarnsNothing) {
    Publisher::Settings().interstitialSeconds = 1.0f;
    Publisher::ShowInterstitial([] {});
    std::vector<bool> answers;
    Publisher::ShowRewarded([&](bool rewarded) { answers.push_back(rewarded); });
    // Unlike an interstitial, a rewarded request does not queue behind the ad on screen: it is
    // answered false within the call, and that ad stays up.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Publisher::IsShowingAd());
}

TEST_F(PublisherTest, AFailingCallbackDoesNotKeepTheOthersFromRunning) {
    Publisher::Settings().interstitialSeconds = 1.0f;
    LogCapture log;
    int calls = 0;
    // The throwing callback is queued first, so the second one runs only if the exception is
    // caught and logged for each callback separately.
    Publisher::ShowInterstitial([] { throw std::runtime_error("boom"); });
    Publisher::ShowInterstitial([&] { ++calls; });
    Frames(61);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(PublisherTest, ACallbackMayAskForTheNextAd) {
    Publisher::Settings().interstitialSeconds = 0.5f;
    int calls = 0;
    std::function<void()> again = [&] {
        // The ad must count as closed before its callbacks run, so that a request made here opens
        // a new ad. Three ads of 30 frames each then take 90 frames, and the third callback asks
        // for no more.
        if (++calls < 3) Publisher::ShowInterstitial(again);
    };
    Publisher::ShowInterstitial(again);
    EXPECT_EQ(FramesUntil([&] { return calls == 3; }), 90);
    EXPECT_EQ(Publisher::Count(PublisherCall::Interstitial), 3);
}

TEST_F(PublisherTest, ReportsAreRecordedAndLoggedOneLineEach) {
    LogCapture log;
    Publisher::GameStarted(3);
    Publisher::GameFinished(true, 0);
    Publisher::GameFinished(false, 0);
    Publisher::ShowSettingsWindow();
    ASSERT_EQ(Publisher::Calls().size(), 4u);
    EXPECT_EQ(Publisher::Calls()[0].level, 3);
    EXPECT_TRUE(Publisher::Calls()[1].success);
    EXPECT_FALSE(Publisher::Calls()[2].success);
    EXPECT_EQ(Publisher::Count(PublisherCall::GameFinished), 2);
    EXPECT_EQ(Publisher::Count(PublisherCall::SettingsWindow), 1);
    // Four reports give exactly four lines, so an extra message from any of them would fail here.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("GameStarted (level 3)"));
}

TEST_F(PublisherTest, AMissingCallbackIsLoggedAndHarmless) {
    LogCapture log;
    Publisher::ShowInterstitial(nullptr);
    Publisher::ShowRewarded(nullptr);
    Publisher::Settings().interstitialSeconds = 0.1f;
    // The first two null callbacks are met inside the call, this one when its ad closes after
    // about 6 frames. Each logs one warning, and the ad still has to come down.
    Publisher::ShowInterstitial(nullptr);
    Frames(10);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_FALSE(Publisher::IsShowingAd());
}

TEST_F(PublisherTest, EverythingStartsAfreshWithEveryEngine) {
    Publisher::Settings().interstitialSeconds = 5.0f;
    bool called = false;
    Publisher::ShowInterstitial([&] { called = true; });
    ASSERT_TRUE(Publisher::IsShowingAd());
    ASSERT_EQ(Publisher::Count(PublisherCall::Interstitial), 1);
    // The restart has to drop the open ad, the record and the changed settings together.
    RestartEngine();
    EXPECT_FALSE(Publisher::IsShowingAd());
    EXPECT_TRUE(Publisher::Calls().empty());
    EXPECT_FLOAT_EQ(Publisher::Settings().interstitialSeconds, 0);
    // 400 frames outlast the 300 of the five-second ad, so a surviving callback would have run by
    // now.
    Frames(400);
    EXPECT_FALSE(called);  // the ad went with its engine
}

}  // namespace
