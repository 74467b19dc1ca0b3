/*
 * Checks the record kept of haptic requests: what was asked for, with which values and on which
 * frame. Haptics and AndroidVibrator write to the same list, so their requests appear in one
 * common order. Unusable values are clamped or refused before they are recorded. The list is
 * bounded in length while the counts are not, and a new engine starts with an empty list.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

class HapticsTest : public testing_support::EngineTest {};

TEST_F(HapticsTest, EveryRequestIsRecordedInOrderWithItsFrame) {
    Haptics::LightImpact();
    Frames(3);
    Haptics::MediumImpact();
    Haptics::Transient(1, 1);
    AndroidVibrator::Vibrate(40);
    AndroidVibrator::Cancel();
    Haptics::LightImpact();

    const auto& events = Haptics::Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, HapticKind::LightImpact);
    EXPECT_EQ(events[0].frame, 0);
    EXPECT_EQ(events[1].kind, HapticKind::MediumImpact);
    EXPECT_EQ(events[1].frame, 3);
    // Three frames at sixty to the second are 0.05 seconds.
    EXPECT_NEAR(events[1].time, 0.05, 1e-6);
    EXPECT_EQ(events[3].kind, HapticKind::Vibrate);
    EXPECT_EQ(events[3].milliseconds, 40);
    EXPECT_EQ(events[4].kind, HapticKind::CancelVibration);
    EXPECT_EQ(Haptics::Count(HapticKind::LightImpact), 2);
    EXPECT_EQ(Haptics::Count(HapticKind::Transient), 1);
    EXPECT_TRUE(AndroidVibrator::HasVibrator());
}

TEST_F(HapticsTest, TransientValuesAreKeptInTheUnitRange) {
    struct Case {
        float intensity, sharpness;
        float expectedIntensity, expectedSharpness;
        bool warns;
    };
    // Values outside 0 to 1 are clamped without a word, 1.5 to 1 and -0.2 to 0. NAN has no nearest
    // bound, so it becomes 0 and warns.
    const Case cases[] = {
        {0.3f, 0.7f, 0.3f, 0.7f, false},
        {1.5f, -0.2f, 1.0f, 0.0f, false},
        {NAN, 0.5f, 0.0f, 0.5f, true},
    };
    for (const auto& c : cases) {
        Haptics::Clear();
        // Created inside the loop so that each row counts only its own warnings.
        LogCapture log;
        Haptics::Transient(c.intensity, c.sharpness);
        ASSERT_EQ(Haptics::Events().size(), 1u);
        EXPECT_FLOAT_EQ(Haptics::Events()[0].intensity, c.expectedIntensity);
        EXPECT_FLOAT_EQ(Haptics::Events()[0].sharpness, c.expectedSharpness);
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns);
    }
}

TEST_F(HapticsTest, TheVibratorRefusesDurationsThatAreNotPositive) {
    LogCapture log;
    AndroidVibrator::Vibrate(0);
    AndroidVibrator::Vibrate(-5);
    // A refused duration leaves no event behind, only its warning.
    EXPECT_EQ(Haptics::Count(HapticKind::Vibrate), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(HapticsTest, ALongSessionKeepsTheLatestRequestsAndCountsAll) {
    for (int i = 0; i < 2500; ++i) {
        Haptics::LightImpact();
        Frames(1);
    }
    Haptics::MediumImpact();
    const auto& events = Haptics::Events();
    // The count covers all 2500 requests, although the list has dropped its oldest entries to stay
    // within 1024.
    EXPECT_EQ(Haptics::Count(HapticKind::LightImpact), 2500);
    EXPECT_GE(events.size(), 512u);
    EXPECT_LE(events.size(), 1024u);
    EXPECT_EQ(events.back().kind, HapticKind::MediumImpact);
    // One request was made on each frame, so neighbours must differ by exactly 1; a gap or a swap
    // left by trimming the list would break this.
    for (std::size_t i = 1; i < events.size(); ++i) ASSERT_EQ(events[i].frame, events[i - 1].frame + 1) << "in order";
}

TEST_F(HapticsTest, TheRecordStartsEmptyWithEveryEngine) {
    Haptics::MediumImpact();
    ASSERT_EQ(Haptics::Count(HapticKind::MediumImpact), 1);
    RestartEngine();
    EXPECT_TRUE(Haptics::Events().empty());
}

}  // namespace
