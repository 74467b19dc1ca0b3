/*
 * Checks the easing curves twice: directly through EaseEvaluate at the ends, at the midpoint and
 * outside the range, and then through running tweens. The second part shows that the curve,
 * overshoot, amplitude and period given to SetEase reach the value being animated.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include "tween_fixture.h"

using namespace engine;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    struct Case {
        Ease ease;
        float half;
    };
    // Out is In turned round, so the midpoints of a pair add up to one: InCubic gives 0.5 * 0.5 *
    // 0.5 = 0.125 and OutCubic 0.875. The InOut curves cross at 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
        {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
    };
    for (const Case& c : cases) {
        const float extra = DefaultOvershootOrAmplitude(c.ease);
        // The ends are compared exactly, while the midpoint has a tolerance, because a rounding
        // error at an end would leave a finished tween off its target.
        EXPECT_EQ(EaseEvaluate(c.ease, 0.0f, extra), 0.0f) << EaseName(c.ease);
        EXPECT_EQ(EaseEvaluate(c.ease, 1.0f, extra), 1.0f) << EaseName(c.ease);
        EXPECT_NEAR(EaseEvaluate(c.ease, 0.5f, extra), c.half, 1e-5f) << EaseName(c.ease);
        // Progress outside 0..1 reads as its nearer end.
        EXPECT_EQ(EaseEvaluate(c.ease, -0.5f, extra), 0.0f) << EaseName(c.ease);
        EXPECT_EQ(EaseEvaluate(c.ease, 1.5f, extra), 1.0f) << EaseName(c.ease);
    }
}

class EaseSettingsTest : public TweenTest {};

TEST_F(EaseSettingsTest, ATweenUsesItsCurveWithItsOwnSettings) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> configure;
        float half;
    };
    // For OutBack with overshoot 3 the midpoint is 1 + 0.25 * (4 * -0.5 + 3) = 1.25.
    const Case cases[] = {
        {"default is OutQuad", [](Tween&) {}, 0.75f},
        {"Linear", [](Tween& t) { t.SetEase(Ease::Linear); }, 0.5f},
        {"InQuad", [](Tween& t) { t.SetEase(Ease::InQuad); }, 0.25f},
        {"InOutSine", [](Tween& t) { t.SetEase(Ease::InOutSine); }, 0.5f},
        {"OutBack overshoot 3", [](Tween& t) { t.SetEase(Ease::OutBack, 3); }, 1.25f},
        {"OutElastic period 0.5", [](Tween& t) { t.SetEase(Ease::OutElastic, 1, 0.5f); }, 0.96875f},
        // Above 1 the amplitude also shifts the phase of the swing.
        {"OutElastic amplitude 2", [](Tween& t) { t.SetEase(Ease::OutElastic, 2); }, 0.96875f},
        {"setting the curve again resets its settings",
         [](Tween& t) { t.SetEase(Ease::OutBack, 3).SetEase(Ease::OutBack); }, 1.0876975f},
    };
    for (const Case& c : cases) {
        float value = 0;
        // Running from 0 to 1 in one second makes the value at half time equal to the curve's
        // midpoint. The tween writes into the local variable, so it has to finish before the
        // variable goes out of scope.
        Tween tween = Tweens::To(value, 1, 1);
        c.configure(tween);
        Advance(0.5f);
        EXPECT_NEAR(value, c.half, 1e-5f) << c.name;
        Advance(0.5f);
        EXPECT_EQ(value, 1.0f) << c.name;
    }
}

}  // namespace
