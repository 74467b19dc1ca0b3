/*
 * Checks when a component's hooks run: in the order of a frame, on switching objects and
 * components on and off, and on destruction. Recorder components write lines such as "A.Start"
 * into the journal, and a test clears it after the setup so that it can compare exact lists. The
 * later tests use components that switch off, create, destroy or throw from inside a hook, while
 * the engine is still going through its objects. There the point is that the remaining hooks run
 * as if nothing had happened.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "recorder.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

class LifecycleTest : public testing_support::EngineTest {
protected:
    Journal journal;
    // Keeps only the lines of the hooks named.
    Strings Only(std::initializer_list<const char*> hooks) const {
        // The dot in front of the hook name matters: without it, "Update" would also match
        // "A.FixedUpdate" and "A.LateUpdate".
        Strings out;
        for (const auto& l : journal.lines)
            for (const char* h : hooks)
                if (l.ends_with(std::string(".") + h)) out.push_back(l);
        return out;
    }
};

TEST_F(LifecycleTest, HooksRunInTheOrderOfAFrame) {
    auto& go = Engine().CreateObject("A");
    go.AddComponent<Recorder>(&journal);
    EXPECT_EQ(journal.lines, (Strings{"A.Awake", "A.OnEnable"}));
    journal.Clear();
    Engine().Step(0.02f);  // exactly one physics step
    EXPECT_EQ(journal.lines, (Strings{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    journal.Clear();
    Engine().Destroy(go);
    EXPECT_EQ(journal.lines, Strings{});  // destruction waits for the end of the frame
    // A frame of no time has no physics step, so FixedUpdate is missing. The object still gets its
    // Update and LateUpdate, since it goes at the end of this frame.
    Engine().Step(0.0f);
    EXPECT_EQ(journal.lines, (Strings{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    auto& go = Engine().CreateObject("A");
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>(&journal);
    Engine().Step(0.02f);
    EXPECT_TRUE(journal.lines.empty());
    // Awake and OnEnable run within this call and don't wait for the next frame.
    go.SetActive(true);
    EXPECT_EQ(journal.lines, (Strings{"A.Awake", "A.OnEnable"}));
    Engine().Step(0.02f);
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(Only({"Start"}).size(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    auto& go = Engine().CreateObject("A");
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>(&journal);
    // Switched off while the object is inactive, so that the component is already disabled at its
    // first activation. Awake depends on the object alone, while OnEnable and Start also need the
    // component enabled.
    r.SetEnabled(false);
    go.SetActive(true);
    Engine().Step(0.02f);
    EXPECT_EQ(journal.lines, (Strings{"A.Awake"}));
    r.SetEnabled(true);
    Engine().Step(0.02f);
    EXPECT_EQ(journal.lines,
              (Strings{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, EnableAndDisableFollowEveryChange) {
    auto& go = Engine().CreateObject("A");
    auto& r = go.AddComponent<Recorder>(&journal);
    journal.Clear();
    r.SetEnabled(false);
    r.SetEnabled(false);  // no change, no hook
    go.SetActive(false);  // component already off: nothing
    r.SetEnabled(true);   // object still off: nothing
    // Both the component and its object are on again, so this is the change that runs OnEnable.
    go.SetActive(true);
    EXPECT_EQ(journal.lines, (Strings{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceEvenAfterReenabling) {
    auto& go = Engine().CreateObject("A");
    go.AddComponent<Recorder>(&journal);
    Engine().Step(0.02f);
    // Off and on again between two frames: OnEnable may run again, but Awake and Start must not.
    go.SetActive(false);
    go.SetActive(true);
    Engine().Step(0.02f);
    EXPECT_EQ(Only({"Start"}).size(), 1u);
    EXPECT_EQ(Only({"Awake"}).size(), 1u);
}

TEST_F(LifecycleTest, SwitchingAParentOffSwitchesTheSubtreeOff) {
    auto& parent = Engine().CreateObject("P");
    auto& child = Engine().CreateObject("C", &parent.transform());
    auto& grandchild = Engine().CreateObject("G", &child.transform());
    parent.AddComponent<Recorder>(&journal);
    child.AddComponent<Recorder>(&journal);
    auto& g = grandchild.AddComponent<Recorder>(&journal);
    journal.Clear();

    parent.SetActive(false);
    // Parents come before their children.
    EXPECT_EQ(journal.lines, (Strings{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    // The child's own switch is untouched. It is off because of its parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    Engine().Step(0.02f);
    EXPECT_EQ(g.updates, 0);

    journal.Clear();
    // This takes away the child's own switch, so the parent's return reaches neither the child nor
    // the grandchild below it.
    child.SetActive(false);  // already off in the hierarchy: no hooks
    parent.SetActive(true);
    EXPECT_EQ(journal.lines, (Strings{"P.OnEnable"}));
    EXPECT_FALSE(grandchild.activeInHierarchy());
}

namespace {
// Switches another object on from its own OnEnable, as an item's hook takes something from a pool.
struct SwitchOnWhenEnabled : Component {
    explicit SwitchOnWhenEnabled(GameObject* other) : other(other) {}
    GameObject* other;
    void OnEnable() override { other->SetActive(true); }
};
}  // namespace

TEST_F(LifecycleTest, AHookSwitchingAnotherSubtreeOnLetsTheOuterSwitchFinish) {
    auto& parent = Engine().CreateObject("P");
    auto& a = Engine().CreateObject("A", &parent.transform());
    auto& b = Engine().CreateObject("B", &parent.transform());
    auto& other = Engine().CreateObject("X");
    // Added before the recorder on X, yet X's hook is expected first: the order comes from the
    // tree, not from when the components were made.
    Engine().CreateObject("Y", &other.transform()).AddComponent<Recorder>(&journal);
    other.AddComponent<Recorder>(&journal);
    a.AddComponent<Recorder>(&journal);
    a.AddComponent<SwitchOnWhenEnabled>(&other);
    a.AddComponent<Recorder>(&journal, "A2");
    b.AddComponent<Recorder>(&journal);
    // Both trees must be off before the journal is cleared, so that switching the parent on is
    // what starts everything recorded below.
    parent.SetActive(false);
    other.SetActive(false);
    journal.Clear();

    parent.SetActive(true);
    // The inner switch runs through all of X's tree while A's second component is still in its
    // OnEnable. After that the outer switch goes on with A2 and B, which would be missing if the
    // inner one had overwritten its progress.
    EXPECT_EQ(journal.lines, (Strings{"A.OnEnable", "X.OnEnable", "Y.OnEnable", "A2.OnEnable", "B.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingAnObjectDisablesThenDestroysItsSubtree) {
    auto& parent = Engine().CreateObject("P");
    auto& child = Engine().CreateObject("C", &parent.transform());
    parent.AddComponent<Recorder>(&journal);
    child.AddComponent<Recorder>(&journal);
    Handle<GameObject> hp(&parent), hc(&child);
    journal.Clear();
    Engine().Destroy(parent);
    Engine().Step(0.0f);
    // The whole subtree is disabled before the first OnDestroy, so no object is destroyed while a
    // part of its tree is still enabled.
    EXPECT_EQ(Only({"OnDisable", "OnDestroy"}), (Strings{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
}

TEST_F(LifecycleTest, NeverAwokenComponentsGetNoDestroyHook) {
    auto& go = Engine().CreateObject("A");
    // Off before the recorder is added, so Awake never runs, and without it neither OnDisable nor
    // OnDestroy is due.
    go.SetActive(false);
    go.AddComponent<Recorder>(&journal);
    Engine().Destroy(go);
    Engine().Step(0.0f);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(LifecycleTest, PauseAndQuitReachAwokenComponents) {
    auto& go = Engine().CreateObject("A");
    go.AddComponent<Recorder>(&journal);
    journal.Clear();
    Engine().SetApplicationPause(true);
    // Pausing twice is no change and adds no second line.
    Engine().SetApplicationPause(true);
    Engine().SetApplicationPause(false);
    Engine().Quit();
    EXPECT_EQ(journal.lines, (Strings{"A.Pause", "A.Resume", "A.Quit"}));
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
public:
    int* count;
    explicit Counter(int* c) : count(c) {}
    void Update() override { ++*count; }
};

TEST_F(LifecycleTest, AnExceptionInOneComponentDoesNotStopTheOthers) {
    int count = 0;
    LogCapture log;
    // Made before the counter, so that its throw comes first in each frame.
    Engine().CreateObject("Bad").AddComponent<Thrower>();
    Engine().CreateObject("Good").AddComponent<Counter>(&count);
    Engine().Run(3, 0.02f);
    EXPECT_EQ(count, 3);
    // One line a frame: a component that throws is not switched off and gets its Update again in
    // the next frame.
    EXPECT_EQ(log.Count("Exception in Update of Bad: boom"), 3);
}

// Hooks that change the world while the engine walks it.
class SelfDisabler : public Component {
public:
    void OnEnable() override { gameObject().SetActive(false); }
};

class SpawnOnUpdate : public Component {
public:
    Journal* journal;
    explicit SpawnOnUpdate(Journal* j) : journal(j) {}
    void Update() override {
        if (spawned) return;
        // Set before the object is made, and never cleared, so there is one spawn however many
        // frames run.
        spawned = true;
        engine().CreateObject("Spawned").AddComponent<Recorder>(journal);
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, HooksMayChangeActivationWhileTheyRun) {
    auto& go = Engine().CreateObject("A");
    // On an active object OnEnable runs inside AddComponent, so the object is already off when the
    // recorder is added. That is why even Awake is missing from the journal.
    go.AddComponent<SelfDisabler>();
    auto& r = go.AddComponent<Recorder>(&journal);
    EXPECT_FALSE(go.activeInHierarchy());
    EXPECT_FALSE(r.isActiveAndEnabled());
    // The recorder was never enabled: its object went off before its turn.
    EXPECT_EQ(journal.lines, Strings{});
}

TEST_F(LifecycleTest, ComponentsMadeDuringUpdateStartOnTheNextFrame) {
    Engine().CreateObject("Spawner").AddComponent<SpawnOnUpdate>(&journal);
    // Awake and OnEnable run at once, in the middle of the spawner's Update. The new component
    // gets nothing more in this frame, not even the LateUpdate that follows.
    Engine().Step(0.0f);
    EXPECT_EQ(journal.lines, (Strings{"Spawned.Awake", "Spawned.OnEnable"}));
    journal.Clear();
    Engine().Step(0.0f);
    EXPECT_EQ(journal.lines, (Strings{"Spawned.Start", "Spawned.Update", "Spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyOnlyAfterTheEndOfTheFrame) {
    auto& go = Engine().CreateObject("A");
    auto& r = go.AddComponent<Recorder>();
    Handle<GameObject> h(&go);
    Handle<Recorder> hr(&r);
    Handle<Transform> ht(&go.transform());
    // Destroys the component alone: its handle goes empty at the end of the frame, while the
    // object and the object's handle remain.
    Engine().Destroy(r);
    EXPECT_TRUE(hr);
    Engine().Step(0.0f);
    EXPECT_FALSE(hr);
    EXPECT_TRUE(h);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    Engine().Destroy(go);
    Engine().Step(0.0f);
    EXPECT_FALSE(h);
    // The transform goes with its object.
    EXPECT_FALSE(ht);
    EXPECT_EQ(h.get(), nullptr);
    // A handle whose object is gone compares equal to one that never had an object.
    EXPECT_TRUE(h == Handle<GameObject>());
}

}  // namespace

namespace {

enum class Hook { Awake, OnEnable, FixedUpdate, Update, LateUpdate };

// Destroys its own object or itself, at once, from one chosen hook.
struct SelfDestroyer : Component {
    SelfDestroyer(Hook when, bool wholeObject) : when(when), wholeObject(wholeObject) {}
    Hook when;
    bool wholeObject;
    // The component may be gone once DestroyImmediate returns, so nothing here or in the hooks
    // reads a member after it.
    void Hit(Hook h) {
        if (h != when) return;
        if (wholeObject)
            engine().DestroyImmediate(gameObject());
        else
            engine().DestroyImmediate(*this);
    }
    void Awake() override { Hit(Hook::Awake); }
    void OnEnable() override { Hit(Hook::OnEnable); }
    void FixedUpdate() override { Hit(Hook::FixedUpdate); }
    void Update() override { Hit(Hook::Update); }
    void LateUpdate() override { Hit(Hook::LateUpdate); }
};

}  // namespace

TEST_F(LifecycleTest, AHookMayDestroyItsOwnObjectOrComponentAtOnce) {
    const Hook hooks[] = {Hook::Awake, Hook::OnEnable, Hook::FixedUpdate, Hook::Update, Hook::LateUpdate};
    for (Hook when : hooks)
        for (bool wholeObject : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "hook " << static_cast<int>(when) << (wholeObject ? " object" : " component"));
            RestartEngine();
            journal.Clear();
            auto& go = Engine().CreateObject("A");
            go.SetActive(false);  // switched on below, as a pool hands out an item
            go.AddComponent<SelfDestroyer>(when, wholeObject);
            // Behind the destroyer on the same object, so its hooks come right after the
            // destruction.
            go.AddComponent<Recorder>(&journal, "next");
            // Stands on an object of its own and must get both frames in every case.
            auto& other = Engine().CreateObject("Other").AddComponent<Recorder>();
            Handle<GameObject> h(&go);
            go.SetActive(true);
            // Frames of 0.02 s have a physics step each, so the FixedUpdate case is reached as
            // well.
            Engine().Run(2, 0.02f);
            EXPECT_EQ(other.updates, 2);
            if (wholeObject) {
                EXPECT_FALSE(h);
                // Other is the one object left.
                EXPECT_EQ(Engine().ObjectCount(), 1u);
            } else {
                ASSERT_TRUE(h);
                EXPECT_EQ(h->GetComponent<SelfDestroyer>(), nullptr);
                // The component behind the one that went is neither skipped nor stopped.
                EXPECT_EQ(Only({"Awake", "OnEnable"}), (Strings{"next.Awake", "next.OnEnable"}));
                // Checks both frames, including the one in which the component in front of it went
                // away.
                EXPECT_EQ(h->GetComponent<Recorder>()->updates, 2);
            }
        }
}

namespace {

// From one per-frame hook: destroys another object at once when given one, then throws if told to.
struct Disrupter : Component {
    Disrupter(Hook when, GameObject* victim, bool throws) : when(when), victim(victim), throws(throws) {}
    Hook when;
    GameObject* victim;
    bool throws;
    void Hit(Hook h) {
        if (h != when) return;
        // The pointer is cleared before the object goes, so the second frame doesn't destroy it
        // again. This comes before the throw, so that one call can do both.
        if (victim) engine().DestroyImmediate(*std::exchange(victim, nullptr));
        if (throws) throw std::runtime_error("boom");
    }
    void FixedUpdate() override { Hit(Hook::FixedUpdate); }
    void Update() override { Hit(Hook::Update); }
    void LateUpdate() override { Hit(Hook::LateUpdate); }
};

}  // namespace

// The hooks of a kind run as one guarded run: a hook that throws or destroys a later object
// anywhere in the run leaves every other hook to run once a frame, in the order of the list.
TEST_F(LifecycleTest, AHookThatThrowsOrDestroysALaterObjectMidRunLeavesTheRestToRunOnceInOrder) {
    const std::pair<Hook, const char*> kinds[] = {
        {Hook::FixedUpdate, "FixedUpdate"}, {Hook::Update, "Update"}, {Hook::LateUpdate, "LateUpdate"}};
    // The positions 0, 2 and 4 put the disrupter in front of all recorders, between them and
    // behind them. With three hooks and the two switches that makes 36 runs.
    constexpr int kRecorders = 4;
    for (const auto& [when, what] : kinds)
        for (int position : {0, 2, kRecorders})
            for (bool destroysLater : {false, true})
                for (bool throws : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << what << " at " << position << (destroysLater ? " destroying" : "")
                                 << (throws ? " throwing" : ""));
                    RestartEngine();
                    journal.Clear();
                    std::vector<GameObject*> recorders;
                    Disrupter* disrupter = nullptr;
                    // Goes one past the last recorder, so that the disrupter can also be made
                    // last. For position 2 the order is R0, R1, Disrupter, R2, R3.
                    for (int i = 0; i <= kRecorders; ++i) {
                        if (i == position)
                            disrupter =
                                &Engine().CreateObject("Disrupter").AddComponent<Disrupter>(when, nullptr, throws);
                        if (i == kRecorders) break;
                        GameObject& go = Engine().CreateObject("R" + std::to_string(i));
                        go.AddComponent<Recorder>(&journal);
                        recorders.push_back(&go);
                    }
                    Strings survivors;
                    // With position 2 and destruction, R2 goes before its turn, which leaves R0,
                    // R1 and R3. At position 4 no index matches, so all four stay.
                    for (int i = 0; i < kRecorders; ++i)
                        if (!(destroysLater && i == position))
                            survivors.push_back("R" + std::to_string(i) + "." + what);
                    // Set after the loop, because the victim is made after the disrupter. It is
                    // the recorder right behind it; in the last position there is none, and the
                    // victim stays null.
                    if (destroysLater && position < kRecorders) disrupter->victim = recorders[position];
                    LogCapture log;
                    // Taken from the engine, so that FixedUpdate runs once a frame like the other
                    // two hooks and one expected list fits all three.
                    const float step = Engine().time().fixedDeltaTime;
                    Engine().Run(2, step);  // one physics step a frame
                    Strings expected = survivors;
                    // The same lines twice, one round for each frame. A hook that was skipped,
                    // repeated or out of order would break the comparison.
                    expected.insert(expected.end(), survivors.begin(), survivors.end());
                    EXPECT_EQ(Only({what}), expected);
                    // The disrupter throws in both frames, also in the second one, when its victim
                    // is long gone.
                    EXPECT_EQ(log.Count(std::string("Exception in ") + what + " of Disrupter: boom"), throws ? 2 : 0);
                }
}
