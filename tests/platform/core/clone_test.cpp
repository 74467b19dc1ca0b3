/*
 * Checks what Instantiate makes of an object or a component: a separate copy with its own
 * hierarchy, placed before it wakes, and no remains if copying fails. The tests build an original,
 * often a template, which exists without running its hooks, then copy it and look at the result.
 * Components are copied through their copy constructors, and handles pointing into the copied
 * hierarchy are redirected to the matching parts of the copy. Hook calls are followed through
 * Recorder components that write to the fixture's journal; a copied Recorder keeps the same
 * journal and label.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "recorder.h"

using namespace engine;

namespace {

class CloneTest : public testing_support::EngineTest {
protected:
    Journal journal;  // outlives the engine
};

// References of the kinds game components hold.
struct Links : Component {
    Handle<GameObject> inside;  // points into the copied hierarchy
    Handle<Transform> insideTransform;
    Handle<GameObject> outside;  // points elsewhere
    // Remapping has to reach inside the vector and work through handles typed as the base class.
    std::vector<Handle<Component>> list;
    int value = 0;
};

TEST_F(CloneTest, ReferencesInsideTheCopyAreRemapped) {
    auto& other = Engine().CreateObject("Elsewhere");
    auto& t = Engine().CreateTemplate("Machine");
    auto& pile = Engine().CreateObject("Pile", &t.transform());
    auto& marker = pile.AddComponent<Recorder>();
    auto& links = t.AddComponent<Links>();
    links.inside = &pile;
    links.insideTransform = &pile.transform();
    // This object is not part of what gets copied, so the copy must go on pointing at the same
    // one.
    links.outside = &other;
    // One entry points to a component on the child, the other back to the component that holds the
    // list. In the copy the second must become the copy's own address.
    links.list = {Handle<Component>(&marker), Handle<Component>(&links)};
    links.value = 7;

    auto& copy = Engine().Instantiate(t);
    auto* cl = copy.GetComponent<Links>();
    ASSERT_NE(cl, nullptr);
    // Found by its place in the hierarchy, so the expected values do not depend on the handles
    // being tested.
    GameObject* copiedPile = &copy.transform().GetChild(0).gameObject();
    EXPECT_EQ(cl->inside.get(), copiedPile);
    EXPECT_EQ(cl->insideTransform.get(), &copiedPile->transform());
    EXPECT_EQ(cl->outside.get(), &other);
    ASSERT_EQ(cl->list.size(), 2u);
    EXPECT_EQ(cl->list[0].get(), copiedPile->GetComponent<Recorder>());
    EXPECT_EQ(cl->list[1].get(), cl);
    EXPECT_EQ(cl->value, 7);
    // The template's own references are untouched.
    EXPECT_EQ(links.inside.get(), &pile);

    // A copy of a copy keeps its components and remaps to its own hierarchy.
    auto& second = Engine().Instantiate(copy);
    auto* sl = second.GetComponent<Links>();
    ASSERT_NE(sl, nullptr);
    // The source of this copy is itself a copy, so a handle left unmapped would point to the first
    // copy's child.
    EXPECT_EQ(sl->inside.get(), &second.transform().GetChild(0).gameObject());
    EXPECT_NE(second.transform().GetChild(0).gameObject().GetComponent<Recorder>(), nullptr);
}

TEST_F(CloneTest, CopyHasTheExactNameAndRunsWhileTheTemplateDoesNot) {
    auto& t = Engine().CreateTemplate("Wool");
    t.AddComponent<Recorder>(&journal, "template");
    auto& copy = Engine().Instantiate(t);
    EXPECT_EQ(copy.name, "Wool");
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(copy.isTemplate());
    // Awake and OnEnable have already run inside Instantiate. The step adds Start, one
    // FixedUpdate, Update and LateUpdate, in that order.
    Engine().Step(0.02f);
    // Only the copy's hooks ran: the label was copied along with the component.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"template.Awake", "template.OnEnable", "template.Start", "template.FixedUpdate",
                                        "template.Update", "template.LateUpdate"}));
}

TEST_F(CloneTest, CopyOfAnInactiveObjectWaitsUntilSwitchedOn) {
    auto& original = Engine().CreateObject("Sheep");
    original.AddComponent<Recorder>(&journal, "copy");
    original.SetActive(false);
    // The original logs under the same label, so whatever it wrote while being built and switched
    // off has to go before the copy is watched.
    journal.Clear();
    auto& copy = Engine().Instantiate(original);
    // A full step shows that the hooks are really held back and not just delayed to the next
    // frame.
    Engine().Step(0.02f);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(journal.lines.empty());
    // First activation runs both hooks at once, without waiting for a step.
    copy.SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
}

TEST_F(CloneTest, PlacementOfCopies) {
    auto& parent = Engine().CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    auto& t = Engine().CreateTemplate("Item");
    t.transform().SetLocalPosition({1, 0, 0});

    auto& atRoot = Engine().Instantiate(t);
    EXPECT_TRUE(Approximately(atRoot.transform().position(), {1, 0, 0}));
    // The template's local position is kept relative to the new parent, 10 + 1 = 11, while the
    // copy without a parent stays at 1.
    auto& underParent = Engine().Instantiate(t, &parent.transform());
    EXPECT_TRUE(Approximately(underParent.transform().position(), {11, 0, 0}));
    // An explicit position replaces the template's own one instead of adding to it, and a quarter
    // turn about y takes forward from +z to +x.
    auto& placed = Engine().Instantiate(t, Vector3{0, 0, 5}, Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Approximately(placed.transform().position(), {0, 0, 5}));
    EXPECT_TRUE(Approximately(placed.transform().forward(), {1, 0, 0}));
}

TEST_F(CloneTest, InstantiatingAComponentReturnsTheCopysComponent) {
    auto& t = Engine().CreateTemplate("Cash");
    t.AddComponent<Recorder>();
    auto& links = t.AddComponent<Links>();
    links.value = 3;
    // The whole object is copied and the counterpart of the given component is returned. Recorder
    // was added before Links, so returning the first added component would be wrong.
    Links& copy = Engine().Instantiate(links);
    EXPECT_NE(&copy, &links);
    EXPECT_EQ(copy.value, 3);
    EXPECT_EQ(&copy, copy.gameObject().GetComponent<Links>());
}

// Remembers where its object stood when it woke up.
struct WakePlace : Component {
    Vector3 atAwake;
    Vector3 forwardAtEnable;
    // Noted inside the hooks, because a check made after Instantiate returns could not tell
    // placing before waking from placing after it.
    void Awake() override { atAwake = transform().position(); }
    void OnEnable() override { forwardAtEnable = transform().forward(); }
};

TEST_F(CloneTest, APlacedCopyWakesUpWhereItWasPut) {
    auto& parent = Engine().CreateObject("Field");
    parent.transform().SetPosition({10, 0, 0});
    auto& t = Engine().CreateTemplate("Worker");
    // Different from the target position, so a copy that woke first and was moved later would have
    // noted x = -4.
    t.transform().SetPosition({-4, 0, 0});
    WakePlace& original = t.AddComponent<WakePlace>();
    const Vector3 at{1, 2, 3};
    const Quaternion facingX = Quaternion::Euler(0, 90, 0);

    struct Case {
        const char* what;
        std::function<WakePlace&()> make;
        Transform* expectedParent;
    };
    // The lambdas spell out their reference return type, since a deduced one would drop the
    // reference and return the component by value.
    const Case cases[] = {
        {"object", [&]() -> WakePlace& { return *Engine().Instantiate(t, at, facingX).GetComponent<WakePlace>(); },
         nullptr},
        {"component", [&]() -> WakePlace& { return Engine().Instantiate(original, at, facingX); }, nullptr},
        {"component under a parent",
         [&]() -> WakePlace& { return Engine().Instantiate(original, at, facingX, &parent.transform()); },
         &parent.transform()},
    };
    for (const auto& c : cases) {
        WakePlace& copy = c.make();
        EXPECT_NE(&copy, &original) << c.what;
        EXPECT_EQ(copy.transform().parent(), c.expectedParent) << c.what;
        // The position is in world space even below the parent at x = 10: the copy's local x has
        // to be -9, because a local 1 would put it at 11.
        EXPECT_TRUE(Approximately(copy.transform().position(), at)) << c.what;
        EXPECT_TRUE(Approximately(copy.atAwake, at)) << c.what;
        EXPECT_TRUE(Approximately(copy.forwardAtEnable, {1, 0, 0})) << c.what;
    }
}

struct Unique : Component {
    Unique() = default;
    Unique(const Unique&) = delete;
};

TEST_F(CloneTest, AComponentBehindAnUncopyableOneStillMapsToItsCopy) {
    auto& t = Engine().CreateTemplate("Mixed");
    // Added ahead of Links and left out of the copy, so Links moves up one place there. Finding
    // the counterpart by its index in the original would miss it.
    auto& unique = t.AddComponent<Unique>();
    auto& links = t.AddComponent<Links>();
    links.value = 5;
    engine::LogCapture log;
    Links& copy = Engine().Instantiate(links);
    EXPECT_EQ(copy.value, 5);
    EXPECT_EQ(copy.gameObject().GetComponent<Unique>(), nullptr);
    // Here the component asked for is the one that cannot be copied, so there is nothing to return
    // and the call throws instead of leaving it out.
    EXPECT_THROW(Engine().Instantiate(unique), std::logic_error);
}

struct ThrowsOnCopy : Component {
    ThrowsOnCopy() = default;
    ThrowsOnCopy(const ThrowsOnCopy&) : Component() { throw std::runtime_error("no copies today"); }
};

TEST_F(CloneTest, AFailedCopyLeavesNothingBehind) {
    using Copy = std::function<void()>;
    struct Case {
        const char* name;
        // Inside the fixture the plain name Engine means its accessor function, so the type has to
        // be written with the class keyword.
        std::function<Copy(class Engine&, GameObject&)> prepare;  // fills the template, returns the copy to try
    };
    const Case cases[] = {
        {"uncopyable component",
         [](class Engine& e, GameObject& t) -> Copy {
             auto& unique = t.AddComponent<Unique>();
             return [&e, &unique] { e.Instantiate(unique); };
         }},
        {"copy constructor throws",
         [](class Engine& e, GameObject& t) -> Copy {
             // The failure comes from a child, so parts of the copy may already exist when the
             // exception is thrown and have to be undone.
             e.CreateObject("Child", &t.transform()).AddComponent<ThrowsOnCopy>();
             return [&e, &t] { e.Instantiate(t); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine, so objects of the previous one cannot affect the count or
        // the scene's roots.
        RestartEngine();
        journal.Clear();
        auto& t = Engine().CreateTemplate("T");
        t.AddComponent<Recorder>(&journal);
        Copy copy = c.prepare(Engine(), t);
        // Counted after prepare, which adds a child in the second case, so a difference can come
        // only from the failed copy.
        const std::size_t before = Engine().ObjectCount();
        EXPECT_ANY_THROW(copy());
        // The step gives a half-made copy the chance to wake and show itself in the journal.
        Engine().Step(0.02f);
        EXPECT_EQ(Engine().ObjectCount(), before);
        // The template still exists at this point, but it is not among the scene's roots, so an
        // empty list means that no copy was left there.
        EXPECT_TRUE(Engine().activeScene().roots().empty());
        EXPECT_EQ(journal.lines, std::vector<std::string>{});  // no copy woke or ran
    }
}

}  // namespace
