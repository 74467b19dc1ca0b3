/*
 * Drives a ParticleSystem frame by frame and checks how its emission, its living particles and its
 * pass counter change. The fixture builds a stopped one-second effect with known settings, and the
 * tests then call Play, Stop or Clear, step time in tenths of a second and read the state back.
 * isPlaying follows the pass, while IsAlive also covers particles that are still in the air.
 * Table-driven tests that restart the engine for each case fetch a new effect afterwards, because
 * the old one belongs to the old engine.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/log.h"
#include "platform/particles/particle_system.h"

using namespace engine;

namespace {

class ParticlesTest : public testing_support::EngineTest {
protected:
    // A stopped one-shot effect of one second whose particles live half a second.
    ParticleSystem& Effect(std::string name = "Effect", Transform* parent = nullptr) {
        GameObject& go = Engine().CreateObject(std::move(name), parent);
        // The object is off while the component is added and set up. A new system plays on waking
        // by default, so on an active object it could start before SetPlayOnAwake(false) is
        // reached.
        go.SetActive(false);
        auto& p = go.AddComponent<ParticleSystem>();
        p.SetPlayOnAwake(false);
        p.SetLoop(false);
        p.SetDuration(1.0f);
        p.SetStartLifetime(0.5f);
        // This wakes the configured component with play on awake off, so the effect is handed out
        // stopped and with a play count of 0.
        go.SetActive(true);
        return p;
    }
    // Frames of a tenth of a second.
    void Tenths(int n) { Engine().Run(n, 0.1f); }
};

TEST_F(ParticlesTest, AOneShotStopsAfterItsDurationInGameTime) {
    struct Case {
        const char* what;
        float timeScale;
        bool loop;
        int tenthsPlaying;  // real tenths of a second after which it still plays
        int tenthsStopped;  // ... and after which it has stopped (-1: never)
    };
    // The stop time is the duration divided by the time scale. At scale 0.5 each real tenth gives
    // 0.05 s of game time, so the one-second pass needs 20 tenths and still plays after 19.
    const Case cases[] = {
        {"one pass", 1.0f, false, 9, 10},
        {"slow motion", 0.5f, false, 19, 20},
        {"game time stopped", 0.0f, false, 100, -1},
        {"loop", 1.0f, true, 100, -1},
    };
    for (const auto& c : cases) {
        RestartEngine();
        Engine().SetTimeScale(c.timeScale);
        ParticleSystem& p = Effect();
        p.SetLoop(c.loop);
        p.Play();
        Tenths(c.tenthsPlaying);
        EXPECT_TRUE(p.isPlaying()) << c.what;
        if (c.tenthsStopped < 0) continue;
        // Runs just the difference, for example 10 - 9 = 1 frame, so the two checks pin the end of
        // the pass to a single frame.
        Tenths(c.tenthsStopped - c.tenthsPlaying);
        EXPECT_FALSE(p.isPlaying()) << c.what;
        EXPECT_TRUE(p.isStopped()) << c.what;
    }
}

TEST_F(ParticlesTest, ParticlesOutliveEmissionUnlessCleared) {
    struct Case {
        const char* what;
        std::function<void(ParticleSystem&)> end;
        bool aliveAfter;  // just after the end
    };
    const Case cases[] = {
        {"pass runs out", [](ParticleSystem&) {}, true},
        {"stopped", [](ParticleSystem& p) { p.Stop(); }, true},
        {"stopped and cleared", [](ParticleSystem& p) { p.Stop(true, true); }, false},
        {"cleared after stopping",
         [](ParticleSystem& p) {
             p.Stop();
             p.Clear();
         },
         false},
        {"switched off", [](ParticleSystem& p) { p.gameObject().SetActive(false); }, false},
    };
    for (const auto& c : cases) {
        RestartEngine();
        ParticleSystem& p = Effect();
        p.Play();
        // The first case has an empty end action and needs the full ten tenths for the duration to
        // finish the pass. The others are cut off halfway, at 0.5 s, while the system is still
        // emitting.
        Tenths(c.what == std::string("pass runs out") ? 10 : 5);
        c.end(p);
        EXPECT_FALSE(p.isPlaying()) << c.what;
        EXPECT_EQ(p.IsAlive(), c.aliveAfter) << c.what;
        // Five tenths equal the start lifetime, so even particles emitted in the last moment
        // before the end have expired by now.
        Tenths(5);
        EXPECT_FALSE(p.IsAlive()) << c.what << ": particles live half a second";
    }
}

TEST_F(ParticlesTest, ClearWhilePlayingKeepsEmitting) {
    ParticleSystem& p = Effect();
    p.Play();
    Tenths(3);
    // No frame runs between the clear and the checks, so IsAlive has to be true because the system
    // is still playing, not because new particles have appeared.
    p.Clear();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(p.IsAlive());
}

TEST_F(ParticlesTest, PlayWhilePlayingKeepsThePassAndPlayAfterTheEndStartsANewOne) {
    ParticleSystem& p = Effect();
    p.Play();
    Tenths(6);
    p.Play();
    EXPECT_EQ(p.PlayCount(), 1);
    EXPECT_NEAR(p.time(), 0.6f, 1e-4f);
    // 0.6 s plus these 0.4 s completes the one-second pass. Had the second Play restarted it, the
    // system would still be playing at 0.4 s.
    Tenths(4);
    EXPECT_FALSE(p.isPlaying());
    p.Play();
    EXPECT_EQ(p.PlayCount(), 2);
    // Still playing after nine more tenths shows that the new pass began at zero rather than at
    // the old end.
    Tenths(9);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticlesTest, LeavingALoopLetsTheCurrentPassFinish) {
    ParticleSystem& p = Effect();
    p.SetLoop(true);
    p.Play();
    // 2.5 s is two whole passes plus 0.5 s of the third, and time() reports the position within
    // the current pass.
    Tenths(25);
    EXPECT_NEAR(p.time(), 0.5f, 1e-4f);
    p.SetLoop(false);
    // The pass goes from 0.5 s to 0.9 s here and reaches its end with the next tenth.
    Tenths(4);
    EXPECT_TRUE(p.isPlaying());
    Tenths(1);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticlesTest, PlayAndStopReachActiveChildSystems) {
    ParticleSystem& root = Effect("Burst");
    ParticleSystem& child = Effect("Sparks", &root.transform());
    ParticleSystem& hidden = Effect("Smoke", &root.transform());
    hidden.gameObject().SetActive(false);

    root.Play(false);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    // Stops the root alone, so the Play below starts from a stopped root and reaches the children
    // through its default argument.
    root.Stop(false);
    root.Play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
    root.Stop();
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticlesTest, APooledEffectRestartsEachTimeItIsSwitchedOnWherePlaced) {
    GameObject& tmpl = Engine().CreateTemplate("Poof");
    auto& t = tmpl.AddComponent<ParticleSystem>();
    t.SetLoop(false);
    t.SetDuration(1.0f);

    GameObject& copy = Engine().Instantiate(tmpl, Vector3(1, 2, 3), Quaternion::identity());
    auto* p = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    // The template keeps the default play on awake yet does not play itself; the copy made from it
    // does.
    EXPECT_FALSE(t.isPlaying());
    EXPECT_TRUE(p->isPlaying());  // played on waking
    EXPECT_FALSE(p->loop());
    EXPECT_TRUE(Approximately(p->transform().position(), Vector3(1, 2, 3)));
    Tenths(5);
    // Switching the object off drops the particles at once but keeps the play count, which is why
    // the count reads 2 after the second waking.
    copy.SetActive(false);
    EXPECT_FALSE(p->IsAlive());
    copy.transform().SetPosition(Vector3(4, 0, 0));
    copy.SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), 0);
    EXPECT_EQ(p->PlayCount(), 2);

    // A change to the template affects copies made after it, so this copy wakes silent.
    t.SetPlayOnAwake(false);
    auto& quiet = Engine().Instantiate(t);
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(quiet.PlayCount(), 0);
}

TEST_F(ParticlesTest, MisuseIsRefusedWithAWarning) {
    LogCapture log;
    ParticleSystem& p = Effect();
    p.SetDuration(0);
    p.SetDuration(-1);
    p.SetStartLifetime(-0.5f);
    // Refused values leave the earlier ones in place, here the 1.0 and 0.5 set by Effect, and each
    // refused call logs one warning.
    EXPECT_FLOAT_EQ(p.duration(), 1.0f);
    EXPECT_FLOAT_EQ(p.startLifetime(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(ParticlesTest, PlayingASwitchedOffEffectDoesNothingAndSaysNothing) {
    struct Case {
        const char* what;
        void (*switchOff)(ParticleSystem&);
    };
    const Case cases[] = {
        {"object off", [](ParticleSystem& p) { p.gameObject().SetActive(false); }},
        {"component disabled", [](ParticleSystem& p) { p.SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        ParticleSystem& p = Effect(c.what);
        c.switchOff(p);
        // The capture starts after the switch-off, so the count covers the two Play calls alone.
        LogCapture log;
        p.Play();
        p.Play(false);
        EXPECT_FALSE(p.isPlaying()) << c.what;
        EXPECT_EQ(p.PlayCount(), 0) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.what;
    }
}

}  // namespace
