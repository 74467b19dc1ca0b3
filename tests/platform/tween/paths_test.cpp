// Plain floats and the shortcuts' driven tweens step on inline paths that keep their own clock and
// look at their objects only after something was destroyed; everything else takes the general
// path. These cases are the ones where the two could disagree: a tween changing paths mid-run,
// objects going away between or within steps, and the order in which tweens of different paths
// write and complete.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/internal/sine.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

class PathsTest : public TweenTest {};

TEST_F(PathsTest, ATweenKeepsItsClockWhenItChangesPathMidRun) {
    Transform& t = Make("Item");
    Tween move = DOMove(t, {4, 0, 0}, 1).SetEase(Ease::Linear);
    Advance(0.25f);  // starts, then steps inline
    Advance(0.25f);
    EXPECT_FLOAT_EQ(t.position().x, 2);
    int updates = 0;
    move.OnUpdate([&] { ++updates; });  // onto the general path
    Advance(0.125f);
    EXPECT_FLOAT_EQ(t.position().x, 2.5f);
    EXPECT_FLOAT_EQ(move.Elapsed(), 0.625f);
    move.Pause();
    Advance(0.25f);
    EXPECT_FLOAT_EQ(t.position().x, 2.5f);
    move.OnUpdate(nullptr).Play();  // back inline
    Advance(0.125f);
    EXPECT_FLOAT_EQ(t.position().x, 3);
    EXPECT_FLOAT_EQ(move.Elapsed(), 0.75f);
    move.SetEase(Ease::InSine);  // inline, with a curve of the record
    Advance(0.125f);
    EXPECT_NEAR(t.position().x, 4 * (1 - std::cos(0.875 * M_PI / 2)), 1e-5);
    Advance(0.125f);
    EXPECT_EQ(t.position().x, 4) << "the end is written exactly";
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(updates, 1);
}

TEST_F(PathsTest, ATweenWhoseObjectGoesAwayStopsWhereverItIsDestroyed) {
    enum class When { BetweenFrames, ByAnEarlierTweensCallback, WhilePaused, DuringAPhysicsStep };
    const struct {
        const char* name;
        When when;
    } cases[] = {
        {"between frames", When::BetweenFrames},
        {"by an earlier tween's callback in the same step", When::ByAnEarlierTweensCallback},
        {"while paused, played afterwards", When::WhilePaused},
        {"during a physics step, tweened per frame", When::DuringAPhysicsStep},
    };
    for (const auto& c : cases) {
        GameObject& doomed = Engine().CreateObject("Doomed");
        Transform& other = Make("Other");
        bool destroy = false;
        auto destroyOnce = [&] {
            if (!destroy) return;
            destroy = false;
            Engine().DestroyImmediate(doomed);
        };
        // Made first, so that it steps before the doomed object's tween.
        Tweens::Delay(10).OnUpdate(destroyOnce);
        Tween move = DOMove(doomed.transform(), {5, 0, 0}, 10);
        Tween kept = DOMove(other, {5, 0, 0}, 10);
        Advance(0.25f);  // both moves start and step on the inline path from now on
        Advance(0.25f);
        switch (c.when) {
            case When::BetweenFrames:
                destroy = true;
                destroyOnce();
                break;
            case When::ByAnEarlierTweensCallback:
                destroy = true;
                break;
            case When::WhilePaused:
                move.Pause();
                Advance(0.25f);
                destroy = true;
                destroyOnce();
                Advance(0.25f);
                move.Play();
                break;
            case When::DuringAPhysicsStep:
                destroy = true;
                DOScale(other, 2.0f, 10).SetUpdate(UpdateType::Fixed).OnUpdate(destroyOnce);
                break;
        }
        Advance(0.25f);
        Advance(0.25f);
        EXPECT_FALSE(move.IsActive()) << c.name;
        EXPECT_TRUE(kept.IsActive()) << c.name;
        EXPECT_GT(other.position().x, 0) << c.name;
        Tweens::KillAll();
        Engine().DestroyImmediate(other.gameObject());
        Advance(0.25f);
        EXPECT_EQ(Service().ActiveCount(), 0) << c.name;
    }
}

TEST_F(PathsTest, TweensOfEveryPathWriteAndCompleteInTheOrderTheyWereMade) {
    Transform& t = Make("Item");
    Swatch& swatch = t.gameObject().AddComponent<Swatch>();
    float value = 0;
    std::vector<std::string> order;
    auto note = [&](const char* name) { return [&order, name] { order.push_back(name); }; };
    // One of each path ending in the same step, the general one between two inline ones.
    Tweens::To(value, 1, 0.5f).OnComplete(note("float"));
    DOMoveX(t, 1, 0.5f).OnComplete(note("driven"));
    DOMoveX(t, 2, 0.5f).OnUpdate([] {}).OnComplete(note("general"));
    DOMoveX(t, 3, 0.5f).SetEase(Ease::InSine).OnComplete([&] {
        order.push_back("driven, own curve");
        // Made by a callback: waits for the next step.
        DOColor(swatch, Color::black(), 0.25f).OnComplete(note("made by a callback"));
    });
    Advance(0.25f);
    // They start in this step in the order they were made, each reading what the one before it
    // has just written, and the last made writes last.
    const double driven = 0.75;                                              // OutQuad at one half
    const double general = driven + (2 - driven) * 0.75;                     // OutQuad at one half
    const double last = general + (3 - general) * (1 - std::cos(M_PI / 4));  // InSine
    EXPECT_NEAR(t.position().x, last, 1e-5);
    Advance(0.25f);
    EXPECT_EQ(t.position().x, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"float", "driven", "general", "driven, own curve"}));
    EXPECT_EQ(swatch.value, Color::white()) << "made during the step, started by the next";
    Advance(0.25f);
    Advance(0.25f);
    EXPECT_EQ(order.back(), "made by a callback");
    EXPECT_EQ(swatch.value, Color::black());

    // The general tween last: it writes over the inline one made before it.
    DOMoveX(t, 10, 1).SetEase(Ease::Linear);
    DOMoveX(t, 20, 1).SetEase(Ease::Linear).OnUpdate([] {});
    Advance(0.25f);
    const float inlined = 3 + 7 * 0.25f;
    EXPECT_FLOAT_EQ(t.position().x, inlined + (20 - inlined) * 0.25f);
}

TEST(SineTest, SineAndCosineAreWithinFloatPrecisionOverTheAnglesOfTurns) {
    // Half-angles of turns up to a hundred thousand degrees either way, densely, and the quarter
    // turns where the reduction switches between its polynomials.
    std::vector<float> angles;
    for (int i = -200000; i <= 200000; ++i) angles.push_back(static_cast<float>(i) * 0.00437f);
    for (int k = -64; k <= 64; ++k)
        for (const float nudge : {-1e-6f, 0.0f, 1e-6f}) angles.push_back(static_cast<float>(k * M_PI / 4) + nudge);
    for (const float big : {12345.678f, -98765.43f, 999999.9f}) angles.push_back(big);
    double worst = 0;
    for (const float a : angles) {
        const tween_detail::SineCosine sc = tween_detail::SinCos(a);
        const double s = std::sin(static_cast<double>(a)), c = std::cos(static_cast<double>(a));
        worst = std::max({worst, std::fabs(sc.sine - s), std::fabs(sc.cosine - c)});
        ASSERT_LE(std::fabs(sc.sine - s), 3e-7) << "sine of " << a;
        ASSERT_LE(std::fabs(sc.cosine - c), 3e-7) << "cosine of " << a;
    }
    EXPECT_GT(worst, 0) << "the sweep compared something";
    // Outside its range the standard functions answer.
    EXPECT_FLOAT_EQ(tween_detail::SinCos(3e7f).sine, std::sin(3e7f));
    EXPECT_TRUE(std::isnan(tween_detail::SinCos(NAN).sine));
    EXPECT_TRUE(std::isnan(tween_detail::SinCos(INFINITY).cosine));
}

}  // namespace
