/*
 * Checks object pools from taking an item to giving it back, and what happens when scenes,
 * templates or queued items go away in between. An item taken through PoolShortcuts comes from the
 * queue kept for its type and pool name, or is a fresh copy of the template when that queue is
 * empty. Switching an Item off runs its OnDisable, which puts it back into the queue, so many
 * tests return items with SetActive(false) alone. The registry of pools, the copy counts and the
 * pool parent are shared state, which is why order matters within a test and some tests restart
 * the engine. The last tests exercise the queue on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/pooling/some_pool.h"

using namespace engine;
using namespace Pooling;

namespace {

// A pooled item that gives itself back when switched off, as the game's items do.
struct Item : Component {
    // Has to match the name the item is taken under, or it goes back to a different pool. Copies
    // carry the value set on their template.
    std::string poolName = "Wool";
    // Runs on every switch-off, so a later explicit Pool call for the same name meets an item that
    // is already queued.
    void OnDisable() override { PoolShortcuts::Pool(this, poolName, false); }
};
// A second item type, to show that registries are per type.
struct Bill : Component {};

// The failing line reported is the one in here, not the caller's, so give a check its own message
// where the case matters.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class PoolTest : public testing_support::EngineTest {
protected:
    // Gives the object and the item's poolName the same name, so copies return to the pool they
    // were taken from. A test that wants them apart changes poolName afterwards.
    Item* MakeTemplate(const std::string& name = "Wool") {
        auto& go = Engine().CreateTemplate(name);
        auto& item = go.AddComponent<Item>();
        item.poolName = name;
        return &item;
    }
    // Takes an item and returns it to its pool by switching it off.
    Item* TakeAndReturn(Item* tmpl) {
        // The returned pointer refers to an item that is switched off and queued. The next take
        // for this name may hand out the same object, so use the pointer mainly for comparison.
        Item* item = PoolShortcuts::Retrieve(tmpl, tmpl->poolName);
        item->gameObject().SetActive(false);
        return item;
    }
};

TEST_F(PoolTest, TakingFromAnEmptyPoolMakesFreshActiveCopies) {
    Item* tmpl = MakeTemplate();
    Item* a = PoolShortcuts::Retrieve(tmpl, "Wool");
    // The extra flag asks for automatic parenting; it must not change how a miss is served.
    Item* b = PoolShortcuts::Retrieve(tmpl, "Wool", true);
    ASSERT_NE(a, b);
    for (Item* item : {a, b}) {
        EXPECT_EQ(item->gameObject().name, "Wool");
        EXPECT_TRUE(item->gameObject().activeInHierarchy());
        EXPECT_FALSE(item->gameObject().isTemplate());
    }
    // Only copies have been handed out so far and none has come back, so FindPool has nothing to
    // return. Look a pool up by name only after a give-back, a pre-spawn or a take with a pool
    // object.
    EXPECT_EQ(PoolManager<Item>::FindPool("Wool"), nullptr) << "a miss registers no pool";
}

TEST_F(PoolTest, AGivenBackItemIsReusedSwitchedOnAndPlaced) {
    Item* tmpl = MakeTemplate();
    auto& parent = Engine().CreateObject("Shelf");
    parent.transform().SetPosition({5, 0, 0});
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // Every overload of Retrieve is wrapped in a callable, so all of them run against the same
    // queued item and the same checks.
    struct Case {
        const char* form;
        std::function<Item*()> take;
        Vector3 position;
        Transform* parent;
        bool turned;
    };
    const Case cases[] = {
        {"name", [&] { return PoolShortcuts::Retrieve(tmpl, "Wool"); }, {}, nullptr, false},
        {"position",
         [&] {
             return PoolShortcuts::Retrieve(tmpl, "Wool", Vector3{1, 2, 3});
         },
         {1, 2, 3},
         nullptr,
         false},
        {"rotation",
         [&] {
             return PoolShortcuts::Retrieve(tmpl, "Wool", Vector3{4, 0, 4}, turn);
         },
         {4, 0, 4},
         nullptr,
         true},
        {"parent",
         [&] {
             // The position is in world space: under the shelf at x = 5 the item must still stand
             // at x = 7. Taken as a local position it would end at 12.
             return PoolShortcuts::Retrieve(tmpl, "Wool", Vector3{7, 1, 0}, turn, &parent.transform());
         },
         {7, 1, 0},
         &parent.transform(),
         true},
    };
    for (const auto& c : cases) {
        Item* given = TakeAndReturn(tmpl);
        // Clears the parent and position left by the previous round, so an overload that ignored
        // its arguments could not pass on old values. It also makes the origin the right
        // expectation for the form that takes a name only.
        given->transform().SetParent(nullptr);
        given->transform().SetPosition({});
        Item* taken = c.take();
        EXPECT_EQ(taken, given) << c.form;
        EXPECT_TRUE(taken->gameObject().activeInHierarchy()) << c.form;
        ExpectNear(taken->transform().position(), c.position);
        EXPECT_EQ(taken->transform().parent(), c.parent) << c.form;
        // The first two forms take no rotation, so it is checked only where one was passed. The
        // angle between the two is compared because a quaternion and its negation stand for the
        // same turn.
        if (c.turned) {
            EXPECT_NEAR(Quaternion::Angle(taken->transform().rotation(), turn), 0, 0.01f) << c.form;
        }
        // Puts the item back, so the next round reuses it instead of making another copy.
        taken->gameObject().SetActive(false);
    }
}

TEST_F(PoolTest, ItemsComeBackOldestFirstAndOnlyOnce) {
    Item* tmpl = MakeTemplate();
    std::vector<Item*> out;
    // All three are taken before one is returned; otherwise the same item would be handed out
    // again and there would be no order to test.
    for (int i = 0; i < 3; ++i) out.push_back(PoolShortcuts::Retrieve(tmpl, "Wool"));
    for (Item* item : out) item->gameObject().SetActive(false);
    PoolShortcuts::Pool(out[0], "Wool");  // already queued: no second entry
    EXPECT_EQ(PoolManager<Item>::FindPool("Wool")->PoolQueue.Count(), 3);
    for (Item* expected : out) EXPECT_EQ(PoolShortcuts::Retrieve(tmpl, "Wool"), expected);
    // The queue is empty by now, so this take must make a new copy although the three items still
    // exist.
    EXPECT_NE(PoolShortcuts::Retrieve(tmpl, "Wool"), out[0]) << "each item is handed out once";
}

TEST_F(PoolTest, RegistriesArePerItemType) {
    // Both templates use the name "Cotton", so only the component type keeps their pools apart.
    Item* woolTemplate = MakeTemplate("Cotton");
    auto& billObject = Engine().CreateTemplate("Cotton");
    Bill* billTemplate = &billObject.AddComponent<Bill>();
    Item* wool = TakeAndReturn(woolTemplate);
    // One Item is already waiting under this name, yet the take for Bill has to miss it and copy
    // its own template.
    Bill* bill = PoolShortcuts::Retrieve(billTemplate, "Cotton");
    EXPECT_NE(&bill->gameObject(), &wool->gameObject());
    bill->gameObject().SetActive(false);
    // Bill has no OnDisable of its own, so switching it off does not queue it and it must be given
    // back explicitly.
    PoolShortcuts::Pool(bill, "Cotton");
    EXPECT_EQ(PoolShortcuts::Retrieve(woolTemplate, "Cotton"), wool);
    EXPECT_EQ(PoolShortcuts::Retrieve(billTemplate, "Cotton"), bill);
}

TEST_F(PoolTest, AutoParentGroupsUnderThePoolParentKeepingTheWorldPosition) {
    Item* tmpl = MakeTemplate();
    Item* item = PoolShortcuts::Retrieve(tmpl, "Wool", Vector3{3, 1, 2}, true);
    GameObject* poolParent = Engine().Find("[PoolParent]");
    ASSERT_NE(poolParent, nullptr);
    EXPECT_EQ(item->transform().parent(), &poolParent->transform());
    // Being placed under the pool parent must not shift the item: the position asked for is the
    // world position.
    ExpectNear(item->transform().position(), {3, 1, 2});

    // Without autoParent a reused item keeps the parent it had when it was given back.
    auto& crate = Engine().CreateObject("Crate");
    item->transform().SetParent(&crate.transform());
    item->gameObject().SetActive(false);
    EXPECT_EQ(PoolShortcuts::Retrieve(tmpl, "Wool", Vector3{0, 0, 9}), item);
    EXPECT_EQ(item->transform().parent(), &crate.transform());
}

TEST_F(PoolTest, ASceneLoadEmptiesThePoolsAndRemakesThePoolParent) {
    Engine().RegisterScene("Level", nullptr);
    Item* tmpl = &Engine().CreateObject("Wool").AddComponent<Item>();  // a scene template survives as a clone source
    // Without this the template would be destroyed with its scene, and the take after the load
    // would have nothing to copy.
    Engine().DontDestroyOnLoad(tmpl->gameObject());
    tmpl->gameObject().SetActive(false);
    // Leaves a registered pool behind, so the check after the load shows that it was really
    // dropped.
    PoolShortcuts::Retrieve(tmpl, "Wool")->gameObject().SetActive(false);
    // The handle lets the test see after the load that the same manager object is still there,
    // while the pools it served are gone.
    Handle<GameObject> holder(Engine().Find("[PoolManager]"));
    ASSERT_TRUE(holder);

    Engine().LoadScene("Level");
    Frames(1);
    EXPECT_EQ(PoolManager<Item>::FindPool("Wool"), nullptr);
    EXPECT_NE(Engine().Find("[PoolParent]"), nullptr);
    EXPECT_EQ(Engine().Find("[PoolManager]"), holder.get());
    // Automatic parenting must use the parent made for the new scene and not a remembered pointer
    // to the old one.
    Item* fresh = PoolShortcuts::Retrieve(tmpl, "Wool", true);
    EXPECT_EQ(fresh->transform().parent(), &Engine().Find("[PoolParent]")->transform());
}

TEST_F(PoolTest, ItemsTakenWhileThePoolParentIsTornDownNeverGoUnderIt) {
    // An item that drops another pooled item (an effect) when it is switched off.
    struct Dropper : Component {
        Bill* dropTemplate = nullptr;
        // Points at the test's own handle. Copies of the template carry the same pointer, so
        // whichever copy is switched off reports its drop there.
        Handle<Bill>* dropped = nullptr;
        // Gives itself back first and then asks for another item with automatic parenting, at the
        // moment the pool parent is going away.
        void OnDisable() override {
            PoolShortcuts::Pool(this, "Dropper", false);
            *dropped = PoolShortcuts::Retrieve(dropTemplate, "Bill", Vector3{1, 2, 3}, true);
        }
    };
    struct Case {
        const char* what;
        void (*tearDown)(engine::Engine&);
    };
    // Both ways take the parent down with its children still under it, one through a scene change
    // and one directly.
    const Case cases[] = {
        {"scene load", [](engine::Engine& e) { e.LoadScene("Level"); }},
        {"immediate destruction", [](engine::Engine& e) { e.DestroyImmediate(*PoolInstance::NonPersistentParent); }},
    };
    Handle<Bill> dropped;
    for (const auto& c : cases) {
        // Each case needs its own engine, as the previous one left changed pools and a replaced
        // parent. Scenes and templates belong to the engine and are made again.
        RestartEngine();
        Engine().RegisterScene("Level", nullptr);
        auto& dropperTemplate = Engine().CreateTemplate("Dropper").AddComponent<Dropper>();
        dropperTemplate.dropTemplate = &Engine().CreateTemplate("Bill").AddComponent<Bill>();
        dropperTemplate.dropped = &dropped;
        // The flag puts the Dropper under the pool parent, so tearing that parent down switches
        // the Dropper off and starts the drop.
        PoolShortcuts::Retrieve(&dropperTemplate, "Dropper", true);
        Handle<GameObject> oldParent(PoolInstance::NonPersistentParent.get());
        // Created after the setup, so it counts only errors logged during the teardown and the
        // frame after it.
        LogCapture log;

        c.tearDown(Engine());
        Frames(1);
        EXPECT_FALSE(oldParent) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.what;
        // It went with the old scene, or it sits at the root or under the live replacement parent.
        if (Bill* bill = dropped.get()) {
            const Transform* parent = bill->transform().parent();
            const GameObject* current = PoolInstance::NonPersistentParent.get();
            EXPECT_TRUE(!parent || (current && parent == &current->transform() && current->activeInHierarchy()))
                << c.what;
        }
    }
}

TEST_F(PoolTest, PoolsAreNumberedPerItemType) {
    Item* tmpl = MakeTemplate();
    // A pool built without a name takes its number as its name, and the count rises with each pool
    // of the same item type.
    auto first = std::make_shared<Pool<Item>>(tmpl, 0);
    auto second = std::make_shared<Pool<Item>>(tmpl, 0);
    EXPECT_EQ(first->Name, "1");
    EXPECT_EQ(second->Name, "2");
    auto& go = Engine().CreateTemplate("Plain");
    // GameObject pools have a counter of their own, so two Item pools before this one do not
    // matter.
    EXPECT_EQ(Pool<GameObject>(&go, 0).Name, "1");
    // Named pools use up a number too, although their name does not show it: UniqueId is 3 after
    // the two unnamed pools.
    TakeAndReturn(tmpl);  // makes the pool "Wool", number 3
    EXPECT_EQ(PoolManager<Item>::FindPool("Wool")->UniqueId, 3);
    RestartEngine();
    // The earlier template belonged to the engine that was replaced, so a new one is needed.
    auto& again = Engine().CreateTemplate("Wool").AddComponent<Item>();
    EXPECT_EQ(Pool<Item>(&again, 0).Name, "1") << "a fresh engine numbers from 1";
}

TEST_F(PoolTest, APoolObjectPreSpawnsAndRunsItsHooks) {
    Item* tmpl = MakeTemplate("Bin");
    // Copies that are switched off now go to another pool, so the "Bin" counts below come only
    // from pre-spawning and the explicit calls.
    tmpl->poolName = "elsewhere";
    int pulls = 0, pushes = 0;
    // The last argument is the number of copies made at once. Making them runs neither hook, as
    // the counts after the first take and the two give-backs show.
    auto pool = std::make_shared<Pool<Item>>(
        "Bin", tmpl, [&](Item*) { ++pulls; }, [&](Item*) { ++pushes; }, 2);
    ASSERT_EQ(pool->PoolQueue.Count(), 2);
    for (Item* item : pool->PoolQueue) {
        EXPECT_EQ(item->gameObject().name, "Bin");
        EXPECT_FALSE(item->gameObject().activeSelf());
    }
    Item* a = PoolShortcuts::Retrieve(tmpl, pool);
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(PoolManager<Item>::FindPool("Bin"), pool) << "taking with a pool object registers it";
    PoolShortcuts::Pool(a, pool);
    // Finds the same pool by name, since the take above registered it. The queue stays at two: one
    // copy that was not taken, and this item once.
    PoolShortcuts::Pool(a, "Bin");  // already queued: ignored, but the push hook still runs
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(pool->PoolQueue.Count(), 2);

    // A pool object's own queue is used even when another pool holds its name.
    auto other = std::make_shared<Pool<Item>>("Bin", tmpl, 1);
    // This pool is not the one registered as "Bin". Its single copy must go out and leave the
    // registered pool at two; a lookup by name would take from the wrong queue.
    Item* fromOther = PoolManager<Item>::GetObjectFromPool(other, tmpl);
    EXPECT_EQ(fromOther->gameObject().name, "Bin");
    EXPECT_EQ(other->PoolQueue.Count(), 0);
    EXPECT_EQ(pool->PoolQueue.Count(), 2);
}

TEST_F(PoolTest, APreSpawnedPoolHandsOutItsCopiesOldestFirstAndTakesThemBack) {
    Item* tmpl = MakeTemplate();  // its copies give themselves back to "Wool" when switched off
    const auto pool = PoolManager<Item>::PreSpawn("Wool", tmpl, 3);
    EXPECT_EQ(PoolManager<Item>::FindPool("Wool"), pool) << "registered before its copies went off";
    ASSERT_EQ(pool->PoolQueue.Count(), 3) << "each copy queued once, though it gave itself back";
    // The order is copied now because the takes below empty the queue.
    const std::vector<Item*> spawned(pool->PoolQueue.begin(), pool->PoolQueue.end());
    for (Item* item : spawned) {
        EXPECT_EQ(item->gameObject().name, "Wool");
        EXPECT_FALSE(item->gameObject().activeSelf());
    }

    std::vector<Item*> taken;
    // Four takes from a queue of three, so the last one has to go back to the template.
    for (int i = 0; i < 4; ++i) taken.push_back(PoolShortcuts::Retrieve(tmpl, "Wool"));
    EXPECT_EQ(std::vector<Item*>(taken.begin(), taken.begin() + 3), spawned) << "oldest first";
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), taken[3]), 0) << "an empty pool makes a fresh copy";
    for (Item* item : taken) EXPECT_TRUE(item->gameObject().activeInHierarchy());
    for (Item* item : taken) item->gameObject().SetActive(false);
    // Items were switched off in the order they were taken, so the fresh fourth copy now waits at
    // the end like the others.
    EXPECT_EQ(std::vector<Item*>(pool->PoolQueue.begin(), pool->PoolQueue.end()), taken);

    // More for a pool that exists goes to that pool; every copy made for the name is counted.
    EXPECT_EQ(PoolManager<Item>::PreSpawn("Wool", tmpl, 2), pool);
    EXPECT_EQ(pool->PoolQueue.Count(), 6);
    // Three pre-spawned at first, one made by the take that found the queue empty, and two more
    // now: 3 + 1 + 2 = 6. Reusing an item does not raise the count.
    EXPECT_EQ(PoolManagerTracker::CopiesMade.at("Wool"), 6);
    // A missing template is refused before the pool is touched, so its queue still holds six
    // afterwards.
    EXPECT_THROW(PoolManager<Item>::PreSpawn("Wool", nullptr, 1), std::invalid_argument);
    EXPECT_EQ(pool->PoolQueue.Count(), 6);
}

TEST_F(PoolTest, ItemsDestroyedWhileQueuedAreSkipped) {
    Item* tmpl = MakeTemplate();
    Item* gone = PoolShortcuts::Retrieve(tmpl, "Wool");
    Item* going = PoolShortcuts::Retrieve(tmpl, "Wool");
    Item* kept = PoolShortcuts::Retrieve(tmpl, "Wool");
    // They are queued in this order, so both destroyed items stand in front of the one that is
    // still good.
    for (Item* item : {gone, going, kept}) item->gameObject().SetActive(false);
    Engine().DestroyImmediate(gone->gameObject());
    // This object still exists when the next take runs, so a check for existence alone would hand
    // it out just before it disappears.
    Engine().Destroy(going->gameObject());  // goes at the end of the frame
    EXPECT_EQ(PoolShortcuts::Retrieve(tmpl, "Wool"), kept);
    // Both destroyed items have been passed over and the good one is out, so this must be a new
    // copy.
    Item* fresh = PoolShortcuts::Retrieve(tmpl, "Wool");
    EXPECT_NE(fresh, kept);
    EXPECT_TRUE(fresh->gameObject().activeInHierarchy());
}

TEST_F(PoolTest, MissingTemplatesAndEmptyItemsAreRefused) {
    LogCapture log;
    // The type is spelled out because it cannot be deduced from nullptr. A missing template
    // throws, while giving back a missing item, next, only logs an error. Neither may leave a pool
    // behind.
    EXPECT_THROW(PoolShortcuts::Retrieve<Item>(nullptr, "Wool"), std::invalid_argument);
    PoolShortcuts::Pool<Item>(nullptr, "Wool");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(PoolManager<Item>::FindPool("Wool"), nullptr);
}

TEST_F(PoolTest, ATemplateOutlivesItsSceneAndADestroyedOneStopsItsPoolWithOneError) {
    Handle<Item> kept;
    // The builder runs when "Farm" is loaded and sets the handle then. The word class is needed
    // because the fixture's Engine() function hides the type's name here.
    Engine().RegisterScene("Farm", [&](class Engine&, Scene&) { kept = MakeTemplate("Wool"); });
    Engine().RegisterScene("Shop", nullptr);
    Engine().LoadScene("Farm");
    auto pool = std::make_shared<Pooling::Pool<Item>>("Wool", kept.get(), 0);
    Engine().LoadScene("Shop");
    ASSERT_TRUE(kept) << "the template outlives the scene that made it";
    // This copy stays out, so the queue is empty and the takes after the destruction would need
    // the template.
    ASSERT_NE(PoolShortcuts::Retrieve(kept.get(), pool), nullptr);

    Engine().DestroyImmediate(kept->gameObject());
    EXPECT_FALSE(kept);
    EXPECT_FALSE(pool->Template) << "the pool's template reads empty";
    LogCapture log;
    // Here the pool exists but its template is gone, so the take returns null instead of throwing,
    // and callers have to check for it. The second take fails as well, yet the error is logged
    // once per pool and not per attempt.
    EXPECT_EQ(PoolShortcuts::Retrieve(kept.get(), pool), nullptr);
    EXPECT_EQ(PoolShortcuts::Retrieve(kept.get(), pool, Vector3{1, 0, 0}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("the template of pool \"Wool\" has been destroyed"));
}

TEST_F(PoolTest, ASecondHolderDestroysItself) {
    Item* tmpl = MakeTemplate();
    // The item itself is not needed. The take makes sure that a holder is in place before the
    // second one appears.
    PoolShortcuts::Retrieve(tmpl, "Wool");
    Handle<PoolComponent> original = PoolInstance::Instance;
    auto& duplicate = Engine().CreateObject("[PoolManager]");
    duplicate.AddComponent<PoolComponent>();
    Handle<GameObject> dup(&duplicate);
    // The duplicate is gone only after a frame has run, so the handle is checked after that.
    Frames(1);
    EXPECT_FALSE(dup);
    EXPECT_EQ(PoolInstance::Instance, original);
}

TEST_F(PoolTest, SceneObjectFindsTheCarrier) {
    Item* tmpl = MakeTemplate();
    GameObject& go = tmpl->gameObject();
    // An object and a component on it both lead to the same object, and null is passed through as
    // null.
    EXPECT_EQ(PoolShortcuts::SceneObject(&go), &go);
    EXPECT_EQ(PoolShortcuts::SceneObject(tmpl), &go);
    EXPECT_EQ(PoolShortcuts::SceneObject(nullptr), nullptr);
    EXPECT_EQ(PoolShortcuts::RetrieveSceneObject(tmpl, "Wool")->name, "Wool");
}

TEST_F(PoolTest, TheSampleLeavesOnePooledObjectOfEachKind) {
    auto& sample = Engine().CreateObject("Sample").AddComponent<SomePool>();
    sample.CottonPlantTemplate = &Engine().CreateTemplate("CottonPlant");
    sample.SheepTemplate = &Engine().CreateTemplate("Sheep");
    sample.IronMineTemplate = &Engine().CreateTemplate("IronMine");
    // Enough frames for the sample to finish its takes and give-backs. The number depends on the
    // sample's timing, so change them together. The templates must be set before the first frame.
    Frames(170);
    for (const char* name : {"CottonPlant", "Sheep", "IronMine"})
        EXPECT_EQ(PoolManager<GameObject>::FindPool(name)->PoolQueue.Count(), 1) << name;
}

// A plain test without the fixture, so it builds its own engine. The folder is declared first and
// therefore destroyed last, after the engine whose data path it holds.
TEST(UniqueQueueTest, KeepsOrderAndRefusesDuplicates) {
    testing_support::TempFolder folder;
    EngineSettings settings;
    settings.persistentDataPath = folder.path();
    Engine e(settings);
    GameObject* a = &e.CreateObject("A");
    GameObject* b = &e.CreateObject("B");
    UniqueQueue<GameObject> queue;
    EXPECT_TRUE(queue.Enqueue(a));
    EXPECT_TRUE(queue.Enqueue(b));
    EXPECT_FALSE(queue.Enqueue(a));
    // Null is refused with the same false as a duplicate, so the result does not tell the two
    // apart.
    EXPECT_FALSE(queue.Enqueue(nullptr));
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_TRUE(queue.Contains(b));
    // Walking through the queue takes nothing out, as the Peek below still finds the first item.
    EXPECT_EQ(std::vector<GameObject*>(queue.begin(), queue.end()), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(queue.Peek(), a);
    EXPECT_EQ(queue.Dequeue(), a);
    EXPECT_FALSE(queue.Contains(a));
    EXPECT_TRUE(queue.Enqueue(a)) << "a dequeued item may come back";
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_THROW(queue.Dequeue(), std::out_of_range);
}

TEST(UniqueQueueTest, KeepsOrderWhileItsStorageWrapsAroundAndGrows) {
    testing_support::TempFolder folder;
    EngineSettings settings;
    settings.persistentDataPath = folder.path();
    Engine e(settings);
    std::vector<GameObject*> items;
    for (int i = 0; i < 20; ++i) items.push_back(&e.CreateObject("I" + std::to_string(i)));
    UniqueQueue<GameObject> queue;
    std::vector<GameObject*> expected;
    // Taken out at the front while more come in at the back, past the storage's first size.
    for (int i = 0; i < 6; ++i) queue.Enqueue(items[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(queue.Dequeue(), items[static_cast<std::size_t>(i)]);
    for (int i = 6; i < 20; ++i) queue.Enqueue(items[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.Enqueue(items[static_cast<std::size_t>(i)])) << "back again";
    // Items 4 to 19 have waited longest, and 0 to 3 queue behind them because they came in again
    // last. The order is checked twice, by walking through the queue and by emptying it.
    expected.assign(items.begin() + 4, items.end());
    expected.insert(expected.end(), items.begin(), items.begin() + 4);
    EXPECT_EQ(std::vector<GameObject*>(queue.begin(), queue.end()), expected);
    for (GameObject* item : expected) EXPECT_EQ(queue.Dequeue(), item);
    EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
