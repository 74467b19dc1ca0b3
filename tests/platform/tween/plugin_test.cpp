/*
 * Drives tweens through plugin objects handed to Tweens::To and checks what reaches the setter. A
 * plugin's Evaluate turns the start, change and eased progress into the value to write; optional
 * hooks settle start, end and change beforehand. The tests step the engine by hand and compare
 * exact values.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tween_fixture.h"

using namespace engine;

namespace {

class PluginTest : public TweenTest {};

// Lifts the straight path by `height` at the middle, along a parabola over the eased progress.
struct ArcPlugin {
    float height = 0;
    Vector3 Evaluate(const PluginArgs<Vector3>& a) const {
        Vector3 v = a.start + a.change * a.eased;
        // The factor 4 makes the lift peak at exactly `height`: at eased 0.5, 4 * 0.5 * 0.5 is 1.
        // At eased 0 and 1 the term vanishes, so both ends stay on the straight path.
        v.y += height * 4 * a.eased * (1 - a.eased);
        return v;
    }
};

// Records what the engine hands it; large enough to live outside the tween's slot.
struct ProbePlugin {
    struct Seen {
        float eased, overshoot, period, elapsed, duration, start, change, end;
    };
    // A pointer lets the const Evaluate append; the vector must outlive the tween.
    std::vector<Seen>* seen;
    std::array<double, 64> ballast{};
    float StartValue(const float& read) const { return read * 2; }
    float RelativeEnd(const float& start, const float& end) const { return start - end; }
    float Change(const float& start, const float& end) const { return (end - start) * 10; }
    float Evaluate(const PluginArgs<float>& a) const {
        seen->push_back({a.eased, a.overshootOrAmplitude, a.period, a.elapsed, a.duration, a.start, a.change, a.end});
        return a.start + a.change * a.eased;
    }
};

TEST_F(PluginTest, APluginComputesTheValueAndTheSetterWritesIt) {
    Transform& t = Make("Flyer", {0, 0, 0});
    Tween tween = Tweens::To<Vector3>([&] { return t.position(); }, [&](Vector3 p) { t.SetPosition(p); },
                                      Vector3{4, 0, 0}, 1, ArcPlugin{6})
                      .SetEase(Ease::Linear)
                      .SetTarget(t);
    Advance(0.5f);
    // Halfway, x is 4 * 0.5 = 2 and y is 6 * 4 * 0.25 = 6.
    EXPECT_EQ(t.position(), (Vector3{2, 6, 0}));
    Advance(0.5f);
    EXPECT_EQ(t.position(), (Vector3{4, 0, 0}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(PluginTest, APluginGetsTheTweensSettingsAndItsOptionalHooksAreUsed) {
    std::vector<ProbePlugin::Seen> seen;
    float value = 3, written = 0;
    int reads = 0;
    Tweens::To<float>([&] { return ++reads, value; }, [&](float v) { written = v; }, 1.0f, 0.5f, ProbePlugin{&seen, {}})
        .SetEase(Ease::OutElastic, 2, 0.4f)
        .SetDelay(0.25f)
        .SetRelative();
    value = 5;  // read at the start, after the delay
    Advance(0.125f);
    EXPECT_TRUE(seen.empty());
    // Now 0.5 s have passed, 0.25 of them delay, so the tween is halfway through its 0.5 s.
    Advance(0.375f);
    Advance(0.25f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(reads, 1);
    for (const auto& s : seen) {
        EXPECT_EQ(s.start, 10);    // StartValue doubled the 5 read
        EXPECT_EQ(s.end, 9);       // RelativeEnd: start - 1
        EXPECT_EQ(s.change, -10);  // Change: (end - start) * 10
        EXPECT_EQ(s.overshoot, 2);
        EXPECT_EQ(s.period, 0.4f);
        EXPECT_EQ(s.duration, 0.5f);
    }
    EXPECT_EQ(seen[0].elapsed, 0.25f);
    EXPECT_EQ(seen[0].eased, EaseEvaluate(Ease::OutElastic, 0.5f, 2, 0.4f));
    EXPECT_EQ(seen[1].eased, 1);
    // The last write is 10 + -10 * 1 = 0, Evaluate's own result, not the recorded end of 9.
    EXPECT_EQ(written, 0);
}

}  // namespace
