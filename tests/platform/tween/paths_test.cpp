// Plain floats and the shortcuts' driven tweens step on inline paths that keep their own clock and
// look at their objects only after something was destroyed; everything else takes the general
// path. These cases are the ones where the two could disagree: a tween changing paths mid-run,
// objects going away between or within steps, and the order in which tweens of different paths
// write and complete.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// The driven path steps runs of tweens that share a writer in one loop each: wherever the runs
// change, end, or lose a tween, every tween is written once a step with its own values.
TEST_F(PathsTest, InterleavedRunsOfDifferentWritesStepEveryTweenOnce) {
    enum class Kind { Move, LocalMove, Scale, Turn, Fade };
    const Kind order[] = {Kind::Move,  Kind::Move, Kind::Move, Kind::Scale, Kind::Turn,      Kind::Turn,
                          Kind::Move,  Kind::Fade, Kind::Move, Kind::Scale, Kind::LocalMove, Kind::Move,
                          Kind::Scale, Kind::Turn, Kind::Move, Kind::Move,  Kind::Move,      Kind::Move};
    constexpr std::size_t kKilled = 1, kDestroyed = 9;  // a move amid a run, a scale between two moves
    std::vector<Transform*> objects;
    std::vector<Group*> groups;
    std::vector<Tween> tweens;
    for (std::size_t i = 0; i < std::size(order); ++i) {
        Transform& t = Make("Item " + std::to_string(i));
        Group& g = t.gameObject().AddComponent<Group>();
        objects.push_back(&t);
        groups.push_back(&g);
        const auto f = static_cast<float>(i + 1);
        switch (order[i]) {
            case Kind::Move:
                tweens.push_back(DOMove(t, {f, 0, 0}, 1));
                break;
            case Kind::LocalMove:
                tweens.push_back(DOLocalMove(t, {0, f, 0}, 1));
                break;
            case Kind::Scale:
                tweens.push_back(DOScale(t, {1 + f, 1, 1}, 1));
                break;
            case Kind::Turn:
                tweens.push_back(DORotate(t, {0, 4 * f, 0}, 1));
                break;
            case Kind::Fade:
                tweens.push_back(DOFade(g, 0, 1));
                break;
        }
        tweens.back().SetEase(Ease::Linear);
    }
    Advance(0.25f);
    tweens[kKilled].Kill();
    Engine().Destroy(objects[kDestroyed]->gameObject());
    Advance(0.25f);
    Advance(0.25f);
    for (std::size_t i = 0; i < std::size(order); ++i) {
        if (i == kDestroyed) continue;
        const float done = i == kKilled ? 0.25f : 0.75f, f = static_cast<float>(i + 1);
        const Transform& t = *objects[i];
        const std::string name = "tween " + std::to_string(i);
        switch (order[i]) {
            case Kind::Move:
                EXPECT_FLOAT_EQ(t.position().x, f * done) << name;
                break;
            case Kind::LocalMove:
                EXPECT_FLOAT_EQ(t.localPosition().y, f * done) << name;
                break;
            case Kind::Scale:
                EXPECT_FLOAT_EQ(t.localScale().x, 1 + f * done) << name;
                break;
            case Kind::Turn:
                EXPECT_GT(std::abs(Quaternion::Dot(t.rotation(), Quaternion::Euler(0, 4 * f * done, 0))), 1 - 1e-6f)
                    << name;
                break;
            case Kind::Fade:
                EXPECT_FLOAT_EQ(groups[i]->opacity, 1 - done) << name;
                break;
        }
    }
}

// Plain floats whose slots follow one another are stepped as a run, found after the step in which
// they start: whatever happens to a tween amid the run, between steps or from the callback of a
// tween stepped before or after it, every tween is stepped once a step, and one that left the list
// is not.
TEST_F(PathsTest, ARunOfPlainFloatsStepsEachOfItsTweensOnceWhateverHappensAmidIt) {
    constexpr float kFrame = 0.125f;
    constexpr std::size_t kCount = 8, kAmid = 3;
    // Each float goes from 0 to 8 in a second; the one amid the run is at 1 or 2 when something happens to it.
    const struct {
        const char* name;
        void (*act)(Tween&);
        bool remake;              // a new tween on the same float after that step, in the freed slot
        float (*amidEnd)(float);  // after four frames and two physics steps, from the value then
        bool amidActive;
    } cases[] = {
        {"killed", [](Tween& t) { t.Kill(); }, false, [](float at) { return at; }, false},
        {"completed", [](Tween& t) { t.Complete(); }, false, [](float) { return 8.0f; }, false},
        {"paused", [](Tween& t) { t.Pause(); }, false, [](float at) { return at; }, true},
        {"given an update callback", [](Tween& t) { t.OnUpdate([] {}); }, false, [](float) { return 4.0f; }, true},
        {"moved to the physics step", [](Tween& t) { t.SetUpdate(UpdateType::Fixed); }, false,
         [](float at) { return at + 1; }, true},  // the second physics step
        // The new tween goes from there to 9 in a second and has played a quarter of it.
        {"killed, its slot then taken by a new tween", [](Tween& t) { t.Kill(); }, true,
         [](float at) { return at + (9 - at) / 4; }, true},
    };
    enum class When { BetweenSteps, ByAnEarlierCallback, ByALaterCallback };
    for (const auto& c : cases) {
        for (const When when : {When::BetweenSteps, When::ByAnEarlierCallback, When::ByALaterCallback}) {
            const std::string name =
                std::string(c.name) + (when == When::BetweenSteps          ? ", between steps"
                                       : when == When::ByAnEarlierCallback ? ", by an earlier callback"
                                                                           : ", by a later callback");
            RestartEngine();  // slots from 1 on, so that the floats form one run
            std::function<void()> pending;
            const auto callbackTween = [&] {
                Tweens::Delay(10).OnUpdate([&] {
                    if (pending) std::exchange(pending, nullptr)();
                });
            };
            if (when == When::ByAnEarlierCallback) callbackTween();
            std::vector<float> values(kCount, 0.0f);
            std::vector<Tween> tweens;
            for (float& v : values) tweens.push_back(Tweens::To(v, 8, 1).SetEase(Ease::Linear));
            // In the slot after the run's, on the other list: no step of the run may reach it.
            float onPhysics = 0;
            Tweens::To(onPhysics, 8, 1).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
            if (when == When::ByALaterCallback) callbackTween();
            Service().Advance(UpdateType::Normal, kFrame);
            Service().Advance(UpdateType::Fixed, kFrame);
            const std::size_t slots = Service().SlotCount();
            Tween& amid = tweens[kAmid];
            if (when == When::BetweenSteps)
                c.act(amid);
            else
                pending = [&] { c.act(amid); };
            Service().Advance(UpdateType::Normal, kFrame);
            const float at = when == When::ByALaterCallback ? 2 : 1;
            if (c.remake) {
                amid = Tweens::To(values[kAmid], 9, 1).SetEase(Ease::Linear);
                EXPECT_EQ(Service().SlotCount(), slots) << name << ": the freed slot is taken again";
            }
            Service().Advance(UpdateType::Normal, kFrame);
            Service().Advance(UpdateType::Normal, kFrame);
            Service().Advance(UpdateType::Fixed, kFrame);
            for (std::size_t i = 0; i < kCount; ++i)
                EXPECT_EQ(values[i], i == kAmid ? c.amidEnd(at) : 4) << name << ", tween " << i;
            EXPECT_EQ(amid.IsActive(), c.amidActive) << name;
            EXPECT_EQ(onPhysics, 2) << name << ": two physics steps";
        }
    }
}

}  // namespace
