/*
 * Checks what a frame of the engine does: how frame time turns into physics steps, when fed input
 * becomes visible, what the random draws give, and in which order hooks and services run. A test
 * builds objects on the fixture's engine, drives it with Step, Run or RunFor, and then reads
 * counters, logs or Time. RestartEngine gives a case a fresh engine, so references taken before it
 * must be taken again. The services and hooks near the end write into a log reached through one
 * global pointer, which a test sets before its first frame and clears when done.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "recorder.h"

using namespace engine;

namespace {

class FrameTest : public testing_support::EngineTest {};

TEST_F(FrameTest, PhysicsStepsAccumulateFromScaledFrameTime) {
    struct Case {
        float frame;
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // The expected counts follow from a physics step of 0.02 s. Four frames of 0.05 s make 0.2 s
    // and so 10 steps, with the half step left after one frame carried into the next. The capped
    // frame has 0.333 / 0.02 = 16.67, which gives 16 whole steps.
    const Case cases[] = {
        {0.01f, 1, 10, 5},     // two frames per step
        {0.02f, 1, 10, 10},    // one per frame
        {0.05f, 1, 4, 10},     // 2.5 per frame: 2, 3, 2, 3
        {0.02f, 0.5f, 10, 5},  // half speed
        {0.02f, 0, 10, 0},     // stopped time
        {2.0f, 1, 1, 16},      // a long frame is capped at a third of a second
    };
    for (const auto& c : cases) {
        RestartEngine();
        // Made after the restart, so that both counters begin at zero for the case.
        auto& r = Engine().CreateObject("R").AddComponent<Recorder>();
        Engine().SetTimeScale(c.timeScale);
        Engine().Run(c.frames, c.frame);
        EXPECT_EQ(r.fixedUpdates, c.expectedSteps) << c.frame << " x" << c.timeScale;
        EXPECT_EQ(r.updates, c.frames);
    }
}

TEST_F(FrameTest, DeltaTimeIsTheStepInsidePhysicsAndTheFrameOutside) {
    struct Probe : Component {
        // No delta time is negative here, so a value still at -1 means that the hook never ran.
        float inFixed = -1, inUpdate = -1;
        void FixedUpdate() override { inFixed = Time::deltaTime(); }
        void Update() override { inUpdate = Time::deltaTime(); }
    };
    auto& p = Engine().CreateObject("P").AddComponent<Probe>();
    Engine().SetTimeScale(2);
    // At double speed 0.05 s become 0.1 s of game time, which is five physics steps within a
    // single frame. FixedUpdate must still read 0.02, while Update reads the whole scaled 0.1.
    Engine().Step(0.05f);
    EXPECT_FLOAT_EQ(p.inFixed, 0.02f);
    EXPECT_FLOAT_EQ(p.inUpdate, 0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_NEAR(Time::time(), 0.1f, 1e-6f);
}

TEST_F(FrameTest, AFrameTimeThatIsNotANumberTakesNoTime) {
    // A NaN that got into the running time would stay there for good, since any sum with NaN is
    // NaN.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        RestartEngine();
        auto& r = Engine().CreateObject("R").AddComponent<Recorder>();
        LogCapture log;
        Engine().Step(bad);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(Engine().time().time, 0);
        EXPECT_EQ(Engine().time().unscaledTime, 0);
        // One second of ordinary frames after the bad one must give exactly 50 steps and a time of
        // 1.0. That shows the bad frame left nothing behind in the clock or in the time saved up
        // for physics.
        Engine().Run(50, 0.02f);
        EXPECT_EQ(r.fixedUpdates, 50);
        EXPECT_NEAR(Engine().time().time, 1.0, 1e-4);
    }
}

TEST_F(FrameTest, RunForRunsTheRoundedNumberOfFrames) {
    struct Case {
        float seconds, frame;
        std::int64_t frames;
    };
    // Frame lengths such as 0.1 have no exact float value. 6 divided by the float nearest to 0.1
    // is about 59.9999991, so cutting off the fraction would run 59 frames where rounding runs 60.
    // A frame length of zero runs no frames at all.
    const Case cases[] = {{600, 1.0f / 60, 36000}, {1000, 0.02f, 50000}, {6, 0.1f, 60}, {0, 0.02f, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        RestartEngine();
        Engine().RunFor(c.seconds, c.frame);
        EXPECT_EQ(Time::frameCount(), c.frames) << c.seconds << " s of " << c.frame;
    }
}

TEST_F(FrameTest, TheSameSeedGivesTheSameRun) {
    // Mixes the three kinds of draw, 60 values in all, so that a difference in any of them shows
    // in the comparison.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 20; ++i) {
            v.push_back(static_cast<float>(Random::Range(0, 10)));
            v.push_back(Random::Range(-1.0f, 1.0f));
            Vector3 p = Random::insideUnitSphere();
            v.push_back(p.x);
        }
        return v;
    };
    // The seed must be set before the restart, because the engine made by RestartEngine is the one
    // that takes it up.
    NextSettings().randomSeed = 99;
    RestartEngine();
    auto a = draw();
    RestartEngine();
    auto b = draw();
    EXPECT_EQ(a, b);
    NextSettings().randomSeed = 100;
    RestartEngine();
    EXPECT_NE(draw(), a);
}

TEST_F(FrameTest, RandomRangesKeepTheirBounds) {
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper end is left out for integers, so the draw gives 3 to 6, but it is allowed for
        // floats below.
        int n = Random::Range(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7);
        sawMin |= n == 3;
        float f = Random::Range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 2.5f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    }
    // With four possible values, 2000 draws that all miss the lowest one are practically
    // impossible.
    EXPECT_TRUE(sawMin);
    // An empty integer range gives back its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(FrameTest, QueuedDrawsComeOutInOrderBeforeTheGenerator) {
    // The draws the generator would have given, for comparison after the queue runs dry.
    const int nextInt = Random::Range(0, 100);
    const float nextFloat = Random::Range(0.0f, 1.0f);
    // Puts the generator back to its seed, so that the two draws just noted are the next ones it
    // would give.
    RestartEngine();

    // Queued values are the results themselves, not fractions of a range. Integers and floats wait
    // in separate queues: the 0 queued here is drawn last, after all five floats.
    Random::QueueIntDraws({4, 0});
    Random::QueueFloatDraws({0.25f, 1.0f, -0.5f, 0.0f, 0.5f});
    EXPECT_EQ(Random::QueuedDraws(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5) << "nothing to draw, nothing taken";
    EXPECT_EQ(Random::Range(0, 5), 4);
    EXPECT_FLOAT_EQ(Random::value(), 0.25f);
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 1.0f), 1.0f) << "the upper end is a value a float draw can give";
    // One point takes three float draws, in the order x, y, z. Its squared length is 0.25 + 0 +
    // 0.25 = 0.5, so it lies inside the sphere.
    EXPECT_EQ(Random::insideUnitSphere(), (Vector3{-0.5f, 0.0f, 0.5f}));
    EXPECT_EQ(Random::Range(-3, 3), 0);
    EXPECT_EQ(Random::QueuedDraws(), 0u);
    EXPECT_EQ(Random::Range(0, 100), nextInt) << "the queue left the generator untouched";
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 1.0f), nextFloat);
}

TEST_F(FrameTest, AQueuedDrawOutsideTheRangeIsClampedWithAnError) {
    struct Case {
        int queued, min, max, expected;
    };
    // The integer range ends before max: 5 in 0 to 5 becomes 4, and 7 in 2 to 3 becomes 2, the one
    // value that range has. Each case uses up the draw it queued, so no restart is needed between
    // them.
    for (const Case& c : {Case{5, 0, 5, 4}, Case{-1, 0, 5, 0}, Case{7, 2, 3, 2}}) {
        LogCapture log;
        Random::QueueIntDraws({c.queued});
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.queued;
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    LogCapture log;
    Random::QueueFloatDraws({2.0f});
    // Unlike the integers above, a float is clamped to the upper end itself.
    EXPECT_FLOAT_EQ(Random::Range(-1.0f, 1.0f), 1.0f);
    EXPECT_TRUE(log.Contains("outside"));
}

TEST_F(FrameTest, AFreshEngineDropsTheQueuedDraws) {
    Random::QueueIntDraws({1, 2});
    Random::QueueFloatDraws({0.5f});
    RestartEngine();
    EXPECT_EQ(Random::QueuedDraws(), 0u);
}

TEST_F(FrameTest, PointerInputLastsOneFrameForDownAndUp) {
    auto& in = Engine().input();
    // Events are fed between frames and read after the next Step. The press gives down and held in
    // the first frame, held alone in the second, and up without held in the third.
    in.PointerDown({100, 200});
    Engine().Step(0.02f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), Vector2(100, 200));
    in.PointerMove({110, 200});
    Engine().Step(0.02f);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), Vector2(110, 200));
    in.PointerUp();
    in.KeyDown(KeyCode::Space);
    Engine().Step(0.02f);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
    Engine().Step(0.02f);
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
    // No key release was fed, so the key stays held after its one frame of down.
    EXPECT_TRUE(in.GetKey(KeyCode::Space));
}

TEST_F(FrameTest, ATapGoesDownInOneFrameAndUpInTheNextAndATakenTouchEndsWithIt) {
    auto& in = Engine().input();
    // A tap needs two frames, so that down and up can each be seen. Events fed behind it wait for
    // the release, which keeps them in the order they were fed.
    in.Tap({300, 400});
    in.KeyDown(KeyCode::Space);  // fed after the tap: comes with its release
    Engine().Step(0.02f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetKey(KeyCode::Space));
    EXPECT_FALSE(in.pointerTaken());
    // Taking the pointer marks the current touch. The mark outlasts the release and the idle frame
    // after it, and goes with the next press.
    in.TakePointer();
    Engine().Step(0.02f);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), Vector2(300, 400));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(in.pointerTaken());  // still the same touch, now released
    Engine().Step(0.02f);
    EXPECT_TRUE(in.pointerTaken());
    in.PointerDown({10, 10});
    Engine().Step(0.02f);
    EXPECT_FALSE(in.pointerTaken());  // a new touch
    in.PointerUp();
    Engine().Step(0.02f);
    Engine().Step(0.02f);
    in.TakePointer();  // no touch to take
    EXPECT_FALSE(in.pointerTaken());
}

TEST_F(FrameTest, AFixedFrameTimeIsDeterministic) {
    // The restart resets the scene as well as the generator. The 120 frames cover 2 s, about 100
    // physics steps that fall unevenly over the frames, and each adds a random draw to the
    // position. One step or draw too many would change the sum.
    auto run = [this] {
        RestartEngine();
        struct Walker : Component {
            void FixedUpdate() override { transform().Translate(Vector3{Random::Range(0.0f, 1.0f), 0, 0}); }
        };
        auto& w = Engine().CreateObject("W").AddComponent<Walker>();
        Engine().Run(120, 1.0f / 60);
        // The lambda returns by value, so the position is copied out before the second run's
        // restart takes the walker away.
        return w.transform().position();
    };
    EXPECT_EQ(run(), run());
}

// Class-wide state of the kinds the game declares, each back at its initial value with every
// fresh engine.
EngineScoped<std::vector<int>> s_scopedList;
// The value given to the constructor is the one a restart puts back. Where none is given, as for
// the list and the handle, the test expects an empty one.
EngineScoped<std::string> s_scopedName{std::string("start")};
EngineScoped<int> s_scopedCount{7};
EngineScoped<Handle<GameObject>> s_scopedHandle;

TEST_F(FrameTest, AFreshEngineGivesEngineScopedStateItsInitialValue) {
    s_scopedList.push_back(1);
    s_scopedName = "changed";
    s_scopedCount = 42;
    s_scopedHandle = &Engine().CreateObject("Kept");
    static EngineScoped<std::vector<int>> madeWhileRunning;  // listed at its first use
    madeWhileRunning.push_back(3);
    RestartEngine();
    EXPECT_TRUE(s_scopedList.empty());
    EXPECT_EQ(s_scopedName, "start");
    EXPECT_EQ(s_scopedCount, 7);
    EXPECT_FALSE(s_scopedHandle);
    EXPECT_TRUE(madeWhileRunning.empty());
}

}  // namespace

namespace {

// Services and a component that note where in the frame they run.
std::vector<std::string>* g_frameLog = nullptr;

// Names its stages in a mixed order, so that a log in frame order can't come from the order of
// this list. Run uses g_frameLog unchecked: the pointer must be set whenever a frame runs with
// this service.
struct EveryStage : EngineService {
    explicit EveryStage(class Engine&)
        : EngineService{FrameStage::EndOfFrame, FrameStage::Late,  FrameStage::Tweening, FrameStage::PerFrame,
                        FrameStage::Physics,    FrameStage::Input, FrameStage::Controls, FrameStage::EarlyPhysicsStep} {
    }
    void Run(FrameStage stage) override { g_frameLog->push_back(FrameStageName(stage)); }
};

struct HookLog : Component {
    void Start() override { g_frameLog->push_back("Start"); }
    void FixedUpdate() override { g_frameLog->push_back("FixedUpdate"); }
    void Update() override { g_frameLog->push_back("Update"); }
    void LateUpdate() override { g_frameLog->push_back("LateUpdate"); }
};

TEST_F(FrameTest, TheFrameRunsTheServiceStagesInTableOrderAmongTheHooks) {
    std::vector<std::string> log;
    g_frameLog = &log;
    Engine().CreateObject("Hooks").AddComponent<HookLog>();
    Engine().Service<EveryStage>();
    // A longer frame would repeat FixedUpdate, EarlyPhysicsStep and Physics, and a shorter one
    // could leave them out.
    Engine().Step(0.02f);  // one physics step
    EXPECT_EQ(log, (std::vector<std::string>{"Input", "Controls", "Start", "FixedUpdate", "EarlyPhysicsStep", "Physics",
                                             "Update", "PerFrame", "Tweening", "LateUpdate", "Late", "EndOfFrame"}));
    // The log is a local of this test, so the pointer must not outlive it.
    g_frameLog = nullptr;
}

struct InputService : EngineService {
    explicit InputService(class Engine&) : EngineService{FrameStage::Input} {}
    void Run(FrameStage) override { g_frameLog->push_back("input"); }
};

struct SecondService : EngineService {
    explicit SecondService(class Engine&) : EngineService{FrameStage::PerFrame} {}
    void Run(FrameStage) override { g_frameLog->push_back("second"); }
};

// Asks for both services in every frame. The first request makes them and later ones find them
// again, which is why the second frame logs each name once.
struct SpawningService : EngineService {
    explicit SpawningService(class Engine& e) : EngineService{FrameStage::PerFrame}, engine(e) {}
    void Run(FrameStage) override {
        g_frameLog->push_back("spawning");
        engine.Service<InputService>();
        engine.Service<SecondService>();
    }
    class Engine& engine;
};

TEST_F(FrameTest, ServicesOfAStageRunInTheOrderTheyWereMadeAndANewOneJoinsThePass) {
    std::vector<std::string> log;
    g_frameLog = &log;
    Engine().Service<SpawningService>();
    Engine().Step(0.016f);
    // The input stage was over when the input service came; the second one runs in this pass.
    EXPECT_EQ(log, (std::vector<std::string>{"spawning", "second"}));
    log.clear();
    Engine().Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "spawning", "second"}));
    g_frameLog = nullptr;
}

struct FailingService : EngineService {
    explicit FailingService(class Engine&) : EngineService{FrameStage::PerFrame} {}
    void Run(FrameStage) override { throw std::runtime_error("no signal"); }
};

TEST_F(FrameTest, AServiceThatThrowsIsLoggedAndTheNextOneStillRuns) {
    std::vector<std::string> log;
    g_frameLog = &log;
    Engine().Service<FailingService>();
    // Made after the failing service and in the same stage, so its turn comes after the throw.
    Engine().Service<SecondService>();
    LogCapture capture;
    Engine().Step(0.016f);
    EXPECT_EQ(capture.Count("Exception in service stage PerFrame: no signal"), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    g_frameLog = nullptr;
}

}  // namespace
