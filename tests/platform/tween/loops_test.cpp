/*
 * Checks how tweens spend time: repeated passes, delays, pauses and plain waits. Steps are
 * quarters or halves of a second, so sums of time stay exact in floats, and the value of a linear
 * tween from 0 to 1 shows directly how far its pass has come.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tween_fixture.h"

using namespace engine;

namespace {

class LoopsTest : public TweenTest {};

TEST_F(LoopsTest, LoopsRestartOrGoBackAndForth) {
    struct Sample {
        float at;  // seconds since the start
        float value;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;
        bool ends;
        float last;
    };
    // At 101.75 s the endless yoyo has done 101 passes, so the current one runs backwards and
    // gives 1 - 0.75 = 0.25.
    const Case cases[] = {
        {"three restarts", 3, LoopType::Restart, {{0.5f, 0.5f}, {1.25f, 0.25f}, {2.5f, 0.5f}}, true, 1},
        {"there and back", 2, LoopType::Yoyo, {{0.5f, 0.5f}, {1.25f, 0.75f}, {1.75f, 0.25f}}, true, 0},
        {"back and forth for ever",
         -1,
         LoopType::Yoyo,
         {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}, {2.25f, 0.25f}, {101.75f, 0.25f}},
         false,
         0},
        {"restarting for ever", -1, LoopType::Restart, {{0.75f, 0.75f}, {1.25f, 0.25f}, {50.5f, 0.5f}}, false, 0},
    };
    for (const Case& c : cases) {
        float value = 0;
        int completions = 0;
        Tween tween =
            Tweens::To(value, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        float now = 0;
        for (const Sample& s : c.samples) {
            // The sample times are ascending multiples of 0.25, so now lands on s.at exactly.
            while (now + 0.25f <= s.at) {
                Advance(0.25f);
                now += 0.25f;
            }
            EXPECT_NEAR(value, s.value, 1e-4f) << c.name << " at " << s.at;
        }
        // Three more seconds carry the longest finite case, sampled up to 2.5 s, past its end at 3
        // s.
        for (int i = 0; i < 12; ++i) Advance(0.25f);
        EXPECT_EQ(tween.IsActive(), !c.ends) << c.name;
        EXPECT_EQ(completions, c.ends ? 1 : 0) << c.name;
        if (c.ends) {
            EXPECT_EQ(value, c.last) << c.name;
        }
        tween.Kill();
    }
}

TEST_F(LoopsTest, AnEndlessYoyoKeepsItsPhaseThroughAnHourOfPlay) {
    // The clock of an endless tween is kept small; that must not shift the phase.
    float value = 0;
    Tweens::To(value, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // There and back takes 1 s, so 3600 s end at the start of a cycle with value 0, and the next
    // two steps climb to 0.5 and 1.
    for (int i = 0; i < 3600 * 4; ++i) Advance(0.25f);
    EXPECT_NEAR(value, 0, 1e-4f);
    Advance(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Advance(0.25f);
    EXPECT_NEAR(value, 1, 1e-4f);
}

TEST_F(LoopsTest, ADelayPostponesTheStartOnce) {
    float value = 0;
    int starts = 0;
    Tween tween =
        Tweens::To(value, 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2).OnStart([&] { ++starts; });
    Advance(0.25f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(tween.Elapsed(), 0);
    Advance(0.5f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    // Elapsed leaves out the delay: 0.75 s have passed, 0.5 s of them waiting.
    EXPECT_NEAR(tween.Elapsed(), 0.25f, 1e-5f);
    Advance(0.5f);  // into the second loop: no second delay, no second start
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(starts, 1);
    Advance(0.25f);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(LoopsTest, APausedTweenHoldsStill) {
    float value = 0;
    Tween tween = Tweens::To(value, 1, 1).SetEase(Ease::Linear);
    Advance(0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Advance(0.5f);
    // The paused half second is not made up later: after Play the value goes on from 0.25.
    EXPECT_EQ(value, 0.25f);
    tween.Play();
    Advance(0.25f);
    EXPECT_EQ(value, 0.5f);
}

TEST_F(LoopsTest, DelayedCallsAndDelaysChangeNothingButTime) {
    std::vector<int> order;
    // Made first but due last, so the recorded order must follow time and not creation.
    Tweens::DelayedCall(0.5f, [&] { order.push_back(2); });
    Tweens::Delay(0.25f).OnComplete([&] { order.push_back(1); });
    Advance(0.25f);
    EXPECT_EQ(order, std::vector<int>{1});
    Advance(0.25f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
