/*
 * Checks the tree of transforms: how world placement derives from the parents, what reparenting
 * keeps, which objects the lookups find, and what templates are left out of. Most tests build a
 * small tree and compare placements worked out by hand, while others read the hook lines of a
 * Recorder from the journal. The last test changes the tree from inside OnDestroy and checks that
 * the scene's roots and its object count still agree afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "recorder.h"

using namespace engine;

namespace {

class HierarchyTest : public testing_support::EngineTest {
protected:
    Journal journal;  // outlives the engine
};

TEST_F(HierarchyTest, ChildPlacementFollowsTheParent) {
    auto& parent = Engine().CreateObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = Engine().CreateObject("C", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // The local point is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), and then
    // moved by the parent's 10 along x.
    EXPECT_TRUE(Approximately(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(Approximately(child.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Approximately(child.transform().lossyScale(), {2, 2, 2}));

    parent.transform().SetPosition({0, 5, 0});  // the cached world placement of the child follows
    EXPECT_TRUE(Approximately(child.transform().position(), {2, 5, 0}));

    // Setting a world position runs the same steps backwards. The offset from the parent is (0, 0,
    // 4), turning it back gives (-4, 0, 0), and halving it for the scale gives (-2, 0, 0).
    child.transform().SetPosition({0, 5, 4});
    EXPECT_TRUE(Approximately(child.transform().localPosition(), {-2, 0, 0}));
    // Without any world rotation, the local one must cancel the parent's 90 degrees.
    child.transform().SetRotation(Quaternion::identity());
    EXPECT_TRUE(Approximately(child.transform().localRotation(), Quaternion::Euler(0, -90, 0)));
}

TEST_F(HierarchyTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    auto& a = Engine().CreateObject("A");
    a.transform().SetPosition({5, 0, 0});
    a.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    auto& item = Engine().CreateObject("Item");
    item.transform().SetPosition({1, 2, 3});

    item.transform().SetParent(&a.transform(), true);
    EXPECT_TRUE(Approximately(item.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Approximately(item.transform().rotation(), Quaternion::identity()));

    // Detaching with the world placement kept leaves the item at (1, 2, 3) without rotation.
    // Attaching it with false then takes the same numbers as local ones: turned they are (3, 2,
    // -1), and with the parent's 5 along x the item ends at (8, 2, -1).
    item.transform().SetParent(nullptr, true);
    item.transform().SetParent(&a.transform(), false);
    EXPECT_TRUE(Approximately(item.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Approximately(item.transform().position(), {8, 2, -1}));
    EXPECT_EQ(a.transform().childCount(), 1);
    EXPECT_EQ(&item.transform().root(), &a.transform());

    a.transform().SetParent(&item.transform());  // a cycle is refused
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentSwitchesTheObjectOff) {
    auto& off = Engine().CreateObject("Off");
    off.SetActive(false);
    auto& item = Engine().CreateObject("Item");
    item.AddComponent<Recorder>(&journal);
    // Drops the lines from adding the recorder to an active object, so that just the effects of
    // reparenting remain.
    journal.Clear();
    item.transform().SetParent(&off.transform());
    EXPECT_FALSE(item.activeInHierarchy());
    item.transform().SetParent(nullptr);
    EXPECT_TRUE(item.activeInHierarchy());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Item.OnDisable", "Item.OnEnable"}));
}

struct Marker : Component {
    int id = 0;
};
struct Other : Component {};

TEST_F(HierarchyTest, LookupsOnObjectsChildrenAndParents) {
    auto& root = Engine().CreateObject("Root");
    auto& mid = Engine().CreateObject("Mid", &root.transform());
    auto& leaf = Engine().CreateObject("Leaf", &mid.transform());
    // Two components of one type on the same object: the single lookups must give the one added
    // first, and the ids tell them apart.
    leaf.AddComponent<Marker>().id = 1;
    leaf.AddComponent<Marker>().id = 2;
    mid.AddComponent<Other>();

    EXPECT_EQ(leaf.GetComponent<Marker>()->id, 1);
    EXPECT_EQ(leaf.GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 1);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_NE(leaf.GetComponentInParent<Other>(), nullptr);
    // The search goes upwards, so the Other on Mid, a child of the root, doesn't count.
    EXPECT_EQ(root.GetComponentInParent<Other>(), nullptr);
    EXPECT_EQ(root.transform().Find("Mid/Leaf"), &leaf.transform());
    EXPECT_EQ(Engine().Find("Leaf"), &leaf);
    EXPECT_EQ(Engine().FindObjectOfType<Marker>()->id, 1);

    // Leaf is still switched on itself, but an inactive parent is enough to hide it. The lookups
    // pass over it unless true asks for inactive objects too.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(Engine().Find("Leaf"), nullptr);
    EXPECT_EQ(Engine().FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(Engine().FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(HierarchyTest, TemplatesAreNeverFoundNorRun) {
    auto& t = Engine().CreateTemplate("Wool");
    t.AddComponent<Recorder>(&journal);
    // The child becomes part of the template through its parent. That hides it even from a search
    // that includes inactive objects, as the last check shows.
    auto& child = Engine().CreateObject("Mesh", &t.transform());
    child.AddComponent<Marker>();
    Engine().Run(3, 0.02f);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.isTemplate());
    EXPECT_EQ(Engine().Find("Wool"), nullptr);
    EXPECT_EQ(Engine().FindObjectsOfType<Marker>(true).size(), 0u);
}

}  // namespace

namespace {

// Runs a chosen action from its OnDestroy.
struct OnDestroyAction : Component {
    explicit OnDestroyAction(std::function<void(Component&)> action) : action(std::move(action)) {}
    std::function<void(Component&)> action;
    void OnDestroy() override { action(*this); }
};

}  // namespace

TEST_F(HierarchyTest, DestructionHooksCannotMoveObjectsInOrOutOfTheDyingTree) {
    struct Case {
        const char* name;
        std::function<void(Component&)> action;
        std::vector<std::string> rootsAfter;
    };
    // Each action runs while Parent is being destroyed. A child can't be saved by detaching it,
    // and Outside stays a root. New objects are still made, but as roots instead of children:
    // Spark in one case, a second Outside in the other.
    const Case cases[] = {
        {"detach a child", [](Component& c) { c.transform().Find("Child")->SetParent(nullptr, true); }, {"Outside"}},
        {"adopt an outside object",
         [](Component& c) { c.engine().Find("Outside")->transform().SetParent(&c.transform()); },
         {"Outside"}},
        {"create a child",
         [](Component& c) { c.engine().CreateObject("Spark", &c.transform()); },
         {"Outside", "Spark"}},
        {"instantiate under it",
         [](Component& c) { c.engine().Instantiate(*c.engine().Find("Outside"), &c.transform()); },
         {"Outside", "Outside"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        auto& parent = Engine().CreateObject("Parent");
        // Away from the origin, so that a root still placed relative to this parent would show a
        // position other than zero.
        parent.transform().SetPosition({5, 0, 0});
        Engine().CreateObject("Child", &parent.transform());
        Engine().CreateObject("Outside");
        parent.AddComponent<OnDestroyAction>(c.action);
        LogCapture log;
        Engine().Destroy(parent);
        // Destroy waits for the end of a frame, so the action runs within this step.
        Engine().Step(0.02f);
        // The refusal may be an error or a warning, but there must be exactly one line.
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 1);
        std::vector<std::string> roots;
        for (Transform* r : Engine().activeScene().roots()) {
            roots.push_back(r->gameObject().name);
            EXPECT_EQ(r->parent(), nullptr);
            EXPECT_TRUE(r->children().empty());
            EXPECT_EQ(r->position(), Vector3::zero());  // nothing kept a freed parent
        }
        EXPECT_EQ(roots, c.rootsAfter);
        // The roots have no children, so the two numbers differ if an object stayed alive outside
        // the scene's tree.
        EXPECT_EQ(Engine().ObjectCount(), c.rootsAfter.size());
    }
}
