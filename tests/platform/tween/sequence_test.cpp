/*
 * Plays timelines of tweens, delays, intervals and callbacks and checks when each part acts. A
 * test builds a Sequence before its first frame, since parts are accepted only until it starts,
 * then advances the engine step by step. Outcomes are read from the driven values, from counters,
 * or from the fixture's log, to which callbacks append their names in the order they run. The
 * cases cover ordering, looping, killing, early completion, rounding, nesting and refused parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace engine;

namespace {

class SequenceTest : public TweenTest {
protected:
    std::vector<std::string> log;
    std::function<void()> Note(std::string what) {
        // The name is captured by value, since `what` is gone when the callback runs; the log is
        // reached through the fixture, which outlives the callbacks.
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SequenceTest, PartsPlayInTheOrderOfTheirTimesNotOfTheirInsertion) {
    struct Case {
        const char* name;
        std::vector<float> frames;
    };
    // Small steps, and one step that passes every part at once.
    for (const Case& c : {Case{"small steps", std::vector<float>(8, 0.125f)}, Case{"one long step", {1.0f}}}) {
        log.clear();
        Sequence s = Tweens::Sequence();
        s.Insert(0.75f, Tweens::Delay(0.125f).OnStart(Note("A")));
        s.Insert(0.25f, Tweens::Delay(0.125f).OnStart(Note("B")));
        s.InsertCallback(0.5f, Note("C"));
        // Appending uses the end of the timeline as it stands: A runs from 0.75 to 0.875, so D
        // lands at 0.875, behind A.
        s.AppendCallback(Note("D"));
        // Added last but placed at time 0, so it must still run ahead of B.
        s.InsertCallback(0, Note("first"));
        s.OnComplete(Note("done"));
        EXPECT_EQ(s.Duration(), 0.875f) << c.name;
        for (float f : c.frames) Advance(f);
        EXPECT_EQ(log, (std::vector<std::string>{"first", "B", "C", "A", "D", "done"})) << c.name;
    }
}

TEST_F(SequenceTest, AppendedPartsFollowEachOtherAndJoinedPartsRunAlongside) {
    Transform& t = Make("T");
    Sequence s = Tweens::Sequence();
    // The timeline is: move and scale together from 0 to 0.5, a pause to 0.75, then the second
    // move to 1.25.
    s.Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Join(DOScale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .Append(DOMoveX(t, 3, 0.5f).SetEase(Ease::Linear));
    EXPECT_EQ(s.Duration(), 1.25f);
    t.SetPosition({0, 5, 0});  // read by the first move when the sequence gets to it
    Advance(0.25f);
    // Halfway through the first move x is 0.5; y keeps the 5 set by hand because DOMoveX touches
    // one axis only.
    EXPECT_EQ(t.position(), (Vector3{0.5f, 5, 0}));
    EXPECT_EQ(t.localScale().x, 1.5f);
    // The time is 0.625 s, inside the pause, so the first move has finished and nothing writes x.
    // That is why the position set next stays in place.
    Advance(0.375f);
    EXPECT_EQ(t.position().x, 1);
    t.SetPosition({2, 5, 0});  // the last move reads its start value when it starts, at 0.75 s
    Advance(0.375f);
    // At 1.0 s the last move is halfway from 2 to 3. Had it read its start when it was built, x
    // would not be 2.5.
    EXPECT_EQ(t.position().x, 2.5f);
    Advance(0.25f);
    EXPECT_EQ(t.position().x, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ASequenceLoopsAsAWhole) {
    struct Case {
        LoopType type;
        // A Yoyo sequence plays its second loop backwards, so x is 1 at 0.5 s and back to 0 at 1
        // s, while Restart jumps to 0 and climbs again.
        std::vector<float> xs;  // after each 0.25 s
        int marks;              // runs of the callback at 0.25 s
    };
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0, 0.5f, 1}, 2},  // at 0.5 s the second loop begins
        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0}, 2},
    };
    for (const Case& c : cases) {
        Transform& t = Make("T");
        int marks = 0, completions = 0;
        Sequence s = Tweens::Sequence();
        // The callback sits in the middle of the 0.5 s loop, so a forward and a backward pass both
        // reach it 0.25 s into the loop.
        s.Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear)).InsertCallback(0.25f, [&] { ++marks; });
        s.SetLoops(2, c.type).OnComplete([&] { ++completions; });
        for (float x : c.xs) {
            Advance(0.25f);
            EXPECT_EQ(t.position().x, x);
        }
        EXPECT_EQ(marks, c.marks);
        // OnComplete belongs to the whole run of two loops, not to each loop.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, KillingASequenceEndsItsPartsWithoutCallbacks) {
    Transform& t = Make("T");
    int completions = 0;
    Tween part = DOMoveX(t, 1, 1).OnComplete([&] { ++completions; });
    Sequence s = Tweens::Sequence();
    s.Append(part).AppendCallback([&] { ++completions; }).OnComplete([&] { ++completions; });
    Advance(0.25f);
    // The value is remembered rather than computed, because the move uses the default ease. The
    // later step of 1 s would be long enough to finish the move if it were still alive.
    const float x = t.position().x;
    s.Kill();
    // The handle of the part goes dead together with the sequence; a part does not fall back to
    // running by itself.
    EXPECT_FALSE(part.IsActive());
    Advance(1);
    EXPECT_EQ(t.position().x, x);
    // One counter serves the part, the appended callback and the sequence, so a single stray call
    // from one of them shows up here.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Service().ActiveCount(), 0);
}

TEST_F(SequenceTest, KillingByTargetLeavesThePartsOfASequenceToTheirSequence) {
    for (const bool complete : {false, true}) {
        log.clear();
        Transform& t = Make("T");
        Tween part = DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear).OnComplete(Note("part"));
        Sequence s = Tweens::Sequence();
        s.Append(part).OnComplete(Note("sequence"));
        // This tween has the same target but no sequence, so it is the one that Kill may end and
        // count.
        DOScale(t, 2.0f, 0.5f).OnComplete(Note("own tween"));
        Advance(0.25f);
        EXPECT_EQ(Tweens::Kill(t, complete), 1) << "complete " << complete;
        // Only a completing kill runs the callback of the tween it ends. The part's callback must
        // be absent in both rounds.
        EXPECT_EQ(log, complete ? std::vector<std::string>{"own tween"} : std::vector<std::string>{});
        EXPECT_TRUE(part.IsActive());
        EXPECT_TRUE(Tweens::IsTweening(t)) << "a part of a running sequence counts";
        Advance(0.25f);
        // The sequence was untouched by the kill, so its move still arrives after the full 0.5 s.
        EXPECT_EQ(t.position().x, 1);
        EXPECT_EQ(log.back(), "sequence");
        EXPECT_FALSE(Tweens::IsTweening(t));
    }
}

TEST_F(SequenceTest, CompletingASequenceRunsWhatIsLeftInOrder) {
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::Delay(1).OnComplete(Note("part"))).AppendCallback(Note("callback")).OnComplete(Note("sequence"));
    Advance(0.25f);
    // Three quarters of the delay remain. Complete must finish the part first, then pass the
    // callback behind it, and only then report the sequence itself.
    s.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"part", "callback", "sequence"}));
}

TEST_F(SequenceTest, ACallbackThatCompletesItsSequenceLetsTheRestOfTheTimelineRun) {
    // Two callbacks share a point, a third comes later; the first one ends the sequence.
    const struct {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // sequence as an argument.
        void (*end)(Sequence&);
    } cases[] = {
        {"Complete", [](Sequence& s) { s.Complete(); }},
        {"Kill(true)", [](Sequence& s) { s.Kill(true); }},
    };
    for (const auto& c : cases) {
        log.clear();
        Sequence s = Tweens::Sequence();
        s.InsertCallback(0.5f,
                         [&, end = c.end] {
                             // Logged before the sequence is ended, so that A precedes whatever
                             // the ending call runs from inside this callback.
                             log.push_back("A");
                             end(s);
                         })
            .InsertCallback(0.5f, Note("B"))
            .InsertCallback(0.75f, Note("C"));
        Advance(0.5f);
        // Only A and B are due at 0.5 s. C, due at 0.75 s, appears because ending the sequence
        // plays the rest, and B must run once, not again when A returns.
        EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"})) << c.name;
        EXPECT_FALSE(s.IsActive()) << c.name;
    }
}

TEST_F(SequenceTest, APartEndingWithTheTimelineReachesItsEndValueAndCompletes) {
    // Durations that are no binary fractions: the part's own clock, taken from the timeline's,
    // can round to just short of its end.
    const struct {
        float first, last;
        int loops;
    } cases[] = {
        {0.1f, 0.3f, 1}, {0.3f, 0.3f, 1}, {0.7f, 0.3f, 1}, {1.0f, 0.3f, 1}, {0.1f, 0.3f, 3}, {0.9f, 0.3f, 2},
    };
    for (const auto& c : cases) {
        float x = 0, y = 0;
        int completions = 0;
        Sequence s = Tweens::Sequence();
        s.Append(Tweens::To(x, 1, c.first).SetEase(Ease::Linear))
            .Append(Tweens::To(y, 10, c.last).SetEase(Ease::Linear).OnComplete([&] { ++completions; }))
            .SetLoops(c.loops);
        // The limit of 600 frames is 10 s, well past the longest case, (0.9 + 0.3) * 2 = 2.4 s. A
        // sequence that never ended would fail the checks below instead of hanging the test.
        for (int frame = 0; frame < 600 && s.IsActive(); ++frame) Advance(1.0f / 60);
        // The comparison is exact: stopping a rounding error short of 10 counts as a failure.
        EXPECT_EQ(y, 10) << c.first << " then " << c.last << " x" << c.loops;
        // The last part plays again in each loop and completes each time, so three loops give
        // three completions.
        EXPECT_EQ(completions, c.loops) << c.first << " then " << c.last << " x" << c.loops;
    }
}

TEST_F(SequenceTest, SequencesNestAndPartsMayCarryDelaysAndLoops) {
    float value = 0;
    Sequence inner = Tweens::Sequence();
    // The inner timeline lasts 0.25 + 2 * 0.25 = 0.75 s, as the loops of a part count towards its
    // length.
    inner.AppendInterval(0.25f).Append(Tweens::To(value, 1, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo));
    Sequence outer = Tweens::Sequence();
    outer.Append(Tweens::Delay(0.25f)).Append(inner).Append(Tweens::Delay(0.5f).SetDelay(0.25f));
    // The parts add up to 0.25 + 0.75 + (0.25 + 0.5): the delay of the last part takes up time
    // too.
    EXPECT_EQ(outer.Duration(), 1.75f);
    Advance(0.5f);
    EXPECT_EQ(value, 0);
    Advance(0.25f);
    // At 0.75 s the inner sequence is 0.5 s in, where its tween turns round at 1; 0.25 s later it
    // is back at 0.
    EXPECT_EQ(value, 1);
    Advance(0.25f);
    EXPECT_EQ(value, 0);
    Advance(0.5f);
    // At 1.5 s the last part still has 0.25 s to go.
    EXPECT_TRUE(outer.IsActive());
    Advance(0.25f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheSequenceStarts) {
    LogCapture capture;
    float running = 0, late = 0;
    Tween started = Tweens::To(running, 1, 1).SetEase(Ease::Linear);
    // One frame is enough to start the tween, and a started tween is no longer accepted as a part.
    Advance(0.25f);
    Sequence s = Tweens::Sequence();
    s.Append(started);
    EXPECT_TRUE(capture.Contains("Sequence: only a tween that has not started"));
    s.Append(s);
    EXPECT_TRUE(capture.Contains("Sequence: a sequence cannot contain itself"));
    s.AppendInterval(0.5f);
    // This starts the sequence, which has 0.5 s to play and is still running when the next part is
    // offered. The offered tween itself is fresh, so only the sequence's state can be the reason
    // for the refusal.
    Advance(0.25f);
    s.Append(Tweens::To(late, 1, 0.25f));
    EXPECT_TRUE(capture.Contains("Sequence: tweens and callbacks can only be added before the sequence starts"));
    // The refused tweens run on by themselves.
    EXPECT_EQ(running, 0.5f);
    Advance(0.25f);
    EXPECT_EQ(late, 1);
}

}  // namespace
