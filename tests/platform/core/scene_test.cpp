/*
 * Drives the engine through scene loads and checks what survives, in which order hooks run and
 * when a load takes effect. The fixture registers two scenes whose objects write their hooks into
 * one journal, and many tests read the outcome from there or from the active scene. Loads come in
 * three forms: at once from outside a frame, put off when a hook asks for them, and asynchronous
 * over several frames. Tests that restart the engine must call SetUp again, because the scenes are
 * registered with the engine that was running at the time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"
#include "recorder.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

class SceneTest : public testing_support::EngineTest {
protected:
    Journal journal;
    // The order of registration sets the build indices that tests use as numbers: "Main" is 0 and
    // "Level" is 1.
    void SetUp() override {
        Engine().RegisterScene("Main", [this](class Engine& e, Scene&) {
            auto& keeper = e.CreateObject("Keeper");
            keeper.AddComponent<Recorder>(&journal);
            e.DontDestroyOnLoad(keeper);
        });
        Engine().RegisterScene("Level", [this](class Engine& e, Scene&) {
            auto& a = e.CreateObject("LevelA");
            a.AddComponent<Recorder>(&journal);
            e.CreateObject("LevelB", &a.transform()).AddComponent<Recorder>(&journal);
        });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsSurvivingObjects) {
    Scene* loaded = nullptr;
    // The listener lasts as long as this token, so it has to be kept in a named variable.
    const Subscription listening = Engine().AddSceneLoadedListener([&](Scene& s) {
        loaded = &s;
        journal.lines.push_back("loaded " + s.name());
    });
    ASSERT_TRUE(Engine().LoadScene("Main"));
    EXPECT_EQ(Engine().activeScene().name(), "Main");
    EXPECT_EQ(Engine().activeScene().buildIndex(), 0);
    // The loaded message comes last: listeners hear of a scene after its objects have been woken
    // and enabled.
    EXPECT_EQ(journal.lines, (Strings{"Keeper.Awake", "Keeper.OnEnable", "loaded Main"}));

    journal.Clear();
    ASSERT_TRUE(Engine().LoadScene(1));
    EXPECT_EQ(loaded, &Engine().activeScene());
    EXPECT_EQ(Engine().activeScene().name(), "Level");
    EXPECT_NE(Engine().Find("Keeper"), nullptr);
    // Keeper is missing from this list because it was carried over: it is neither torn down nor
    // woken a second time.
    EXPECT_EQ(journal.lines,
              (Strings{"LevelA.Awake", "LevelA.OnEnable", "LevelB.Awake", "LevelB.OnEnable", "loaded Level"}));

    journal.Clear();
    Engine().LoadScene("Level");  // loading again replaces the level's objects
    // The old objects go in two passes, every OnDisable before the first OnDestroy, and only then
    // do the new ones wake.
    EXPECT_EQ(journal.lines,
              (Strings{"LevelA.OnDisable", "LevelB.OnDisable", "LevelA.OnDestroy", "LevelB.OnDestroy", "LevelA.Awake",
                       "LevelA.OnEnable", "LevelB.Awake", "LevelB.OnEnable", "loaded Level"}));
    // Keeper, LevelA and LevelB: the recorders of the replaced level are no longer found.
    EXPECT_EQ(Engine().FindObjectsOfType<Recorder>().size(), 3u);
}

TEST_F(SceneTest, ObjectsOfTheBuilderWakeOnlyWhenTheSceneIsComplete) {
    bool sawLater = false;
    struct LooksForB : Component {
        bool* saw;
        explicit LooksForB(bool* s) : saw(s) {}
        void Awake() override { *saw = engine().Find("Later") != nullptr; }
    };
    Engine().RegisterScene("Order", [&](class Engine& e, Scene&) {
        // The component is added while "Later" does not exist yet. If Awake ran inside
        // AddComponent, the lookup would fail and sawLater would stay false.
        e.CreateObject("Early").AddComponent<LooksForB>(&sawLater);
        e.CreateObject("Later");
    });
    Engine().LoadScene("Order");
    EXPECT_TRUE(sawLater);
}

TEST_F(SceneTest, LoadsAskedForInsideAFrameHappenAtItsEnd) {
    struct LoadOnUpdate : Component {
        // Replacing the scene right here would destroy the object whose Update is still running.
        void Update() override { engine().LoadScene("Level"); }
    };
    Engine().LoadScene("Main");
    Engine().Find("Keeper")->AddComponent<LoadOnUpdate>();
    Engine().Step(0.02f);
    EXPECT_EQ(Engine().activeScene().name(), "Level");
}

TEST_F(SceneTest, AsyncLoadReportsProgressUpToNinetyPercentThenCompletes) {
    auto op = Engine().LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    int frames = 0;
    // The limit of 100 frames makes a load that does not finish fail the test and not hang it.
    while (!op->isDone() && frames < 100) {
        EXPECT_NE(Engine().activeScene().name(), "Level");
        Engine().Step(1.0f / 60);
        ++frames;
        progress.push_back(op->progress());
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Engine().activeScene().name(), "Level");
    EXPECT_GT(frames, 2);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // The last report, 1.0, is left out of the 0.9 limit. The reports before it may stand still
    // but not fall.
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_LE(progress[i], 0.9f + 1e-6f);
        EXPECT_LE(progress[i], progress[i + 1]);
    }
    // The last report before completion is 0.9, so progress jumps from there to 1.0 in the frame
    // that brings in the scene.
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAMessage) {
    LogCapture log;
    EXPECT_FALSE(Engine().LoadScene("Nowhere"));
    EXPECT_FALSE(Engine().LoadScene(9));
    EXPECT_EQ(Engine().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("'Nowhere' is not registered"));
    EXPECT_EQ(Engine().BuildIndexOf("Level"), 1);
}

TEST_F(SceneTest, TemplatesOutliveTheSceneThatMadeThem) {
    // A handle can be tested after its object is gone, which a plain pointer could not. The test
    // relies on this in its last line.
    Handle<GameObject> t;
    Engine().RegisterScene("WithTemplate", [&](class Engine& e, Scene&) {
        t = &e.CreateTemplate("Wool");
        e.CreateObject("Fleece", &t->transform());
    });
    Engine().LoadScene("WithTemplate");
    Engine().LoadScene("Level");
    ASSERT_TRUE(t);
    EXPECT_EQ(Engine().Find("Wool"), nullptr) << "still no lookup finds a template";
    GameObject& copy = Engine().Instantiate(*t);
    // The child "Fleece" was made in the builder as well, so the whole template has to survive and
    // not just its root.
    EXPECT_EQ(copy.transform().childCount(), 1);
    Engine().DontDestroyOnLoad(*t);  // kept anyway
    Engine().Destroy(*t);
    Engine().Step(0.02f);
    EXPECT_FALSE(t) << "destroyed on purpose";
}

TEST_F(SceneTest, DroppingTheTokenEndsASceneLoadedListener) {
    int told = 0;
    {
        const Subscription listening = Engine().AddSceneLoadedListener([&](Scene&) { ++told; });
        Engine().LoadScene("Level");
    }
    // This second load happens after the token has gone out of scope, so the count stays at 1.
    Engine().LoadScene("Main");
    EXPECT_EQ(told, 1);
}

}  // namespace

namespace {

struct Booter : Component {
    explicit Booter(std::string next = "Level") : next(std::move(next)) {}
    std::string next;
    // Asks for a load from within Awake, at a moment when the caller is still busy with this very
    // object.
    void Awake() override { engine().LoadScene(next); }
};

}  // namespace

TEST_F(SceneTest, ALoadAskedForByAHookOutsideAFrameWaitsForTheNextFrame) {
    struct Way {
        const char* name;
        std::function<GameObject&(class Engine&)> wake;
    };
    const Way ways[] = {
        {"AddComponent",
         [](class Engine& e) -> GameObject& {
             auto& go = e.CreateObject("Boot");
             go.AddComponent<Booter>();
             return go;
         }},
        {"SetActive",
         [](class Engine& e) -> GameObject& {
             auto& go = e.CreateObject("Boot");
             // Switched off before the component is added, so that Awake runs inside
             // SetActive(true) and not inside AddComponent.
             go.SetActive(false);
             go.AddComponent<Booter>();
             go.SetActive(true);
             return go;
         }},
        {"Instantiate",
         [](class Engine& e) -> GameObject& {
             auto& t = e.CreateTemplate("Boot");
             t.AddComponent<Booter>();
             return e.Instantiate(t);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        // Each way needs an engine whose active scene is not yet "Level", or the checks below
        // would prove nothing.
        RestartEngine();
        SetUp();
        Handle<GameObject> boot(&w.wake(Engine()));
        // The wake function returns a reference to the object, so a load carried out inside the
        // hook would have left it dangling.
        ASSERT_TRUE(boot);  // not torn down under its own hook
        EXPECT_NE(Engine().activeScene().name(), "Level");
        Engine().Step(0.02f);
        EXPECT_EQ(Engine().activeScene().name(), "Level");
        // The object belonged to the replaced scene and went with it when the frame carried out
        // the load.
        EXPECT_FALSE(boot);
    }
}

TEST_F(SceneTest, AReplacedAsyncLoadIsCancelledNotDone) {
    struct Replacement {
        const char* name;
        std::function<void(class Engine&)> load;
    };
    // The second way asks from an Awake outside a frame, so its load is still waiting when the
    // next frame starts and has to win over the asynchronous one already under way.
    const Replacement replacements[] = {
        {"async", [](class Engine& e) { e.LoadSceneAsync("Main"); }},
        {"sync", [](class Engine& e) { e.CreateObject("B").AddComponent<Booter>("Main"); }},
    };
    for (const auto& r : replacements) {
        SCOPED_TRACE(r.name);
        RestartEngine();
        SetUp();
        auto first = Engine().LoadSceneAsync("Level");
        Engine().Step(0.02f);
        r.load(Engine());
        // Several frames, so that a first load that was still running would have a chance to
        // finish and bring in "Level".
        Engine().Run(10, 0.02f);
        EXPECT_EQ(Engine().activeScene().name(), "Main");
        // A cancelled load does not become done, so code that waits on isDone alone would wait
        // forever; it has to look at isCancelled too.
        EXPECT_FALSE(first->isDone());
        EXPECT_TRUE(first->isCancelled());
    }
}
