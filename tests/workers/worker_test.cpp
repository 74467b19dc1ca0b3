// Hired workers of each kind on a small level: harvesting their own field, taking the load to the
// machine whose input of their kind holds the fewest items, delivering only to inputs of their
// kind, going back to harvesting once empty, and waiting at the field's centre with nothing to do.

#include <gtest/gtest.h>

#include "platform/core/key_value_store.h"
#include "sources/cotton.h"
#include "worker_fixture.h"

using namespace worker_testing;

namespace {

// Runs whole levels in which a hiring point places one worker at once, because a hire count of 1
// is stored before the level starts. The tests then step the engine until piles or worker state
// reach the expected point, or a step limit runs out, and check targets, loads and destinations.
// Workers looks the placed worker up by type, so it is called only after StartWorkers.
template <class TWorker>
std::vector<TWorker*> Workers(engine::Engine& e) {
    return e.FindObjectsOfType<TWorker>();
}

TEST_F(WorkerTest, AWorkerOfEachKindHarvestsItsFieldAndDeliversToItsInputOnly) {
    for (Kind kind : {Kind::Sheep, Kind::Cotton, Kind::Iron}) {
        SCOPED_TRACE(Name(kind));
        RestartEngine();
        // The second input must take a different kind from the worker's: Wool for cotton, Cotton
        // for sheep and iron. Otherwise a delivery there would be legitimate and the zero check on
        // pile 1 would prove nothing.
        const ResourceType other = kind == Kind::Cotton ? ResourceType::Wool : ResourceType::Cotton;
        Handle<ClothMachine> machine;
        Engine().store().SetInt(std::string(kind == Kind::Sheep    ? "SheepWorkerSpawner"
                                            : kind == Kind::Cotton ? "CottonWorkerSpawner"
                                                                   : "IronWorkerSpawner") +
                                    "CurrentFieldIndex",
                                1);
        StartWorkers([&](engine::Engine& e) {
            engine::GameObject& field = AddField(e, kind, {-8, 0, 8});
            // Two inputs: production waits for the second, so the first pile only grows.
            machine = AddMachine(e, "Machine", {Resource(kind), other}, {8, 0, 8});
            AddSpawner(e, kind, {0, 0, -6}, {&field});
        });
        // The step limit turns a worker that never delivers into a failed expectation instead of
        // an endless loop.
        for (int i = 0; i < 3000 && Pile(*machine, 0) < 3; ++i) Step();
        EXPECT_GE(Pile(*machine, 0), 3u) << "a full load of 3 reached its input";
        EXPECT_EQ(Pile(*machine, 1), 0u);
        for (const auto& item : machine->StackInputList[0].StackItemList) EXPECT_EQ(item->ResourceType, Resource(kind));
    }
}

TEST_F(WorkerTest, ALoadGoesToTheMachineWhoseInputHoldsFewestItemsAndAnEmptyWorkerHarvestsAgain) {
    Engine().store().SetInt("CottonWorkerSpawnerCurrentFieldIndex", 1);
    Handle<ClothMachine> fuller, emptier;
    StartWorkers([&](engine::Engine& e) {
        engine::GameObject& field = AddField(e, Kind::Cotton, {-8, 0, 8});
        fuller = AddMachine(e, "Fuller", {ResourceType::Cotton, ResourceType::Wool}, {8, 0, 8});
        emptier = AddMachine(e, "Emptier", {ResourceType::Cotton, ResourceType::Wool}, {8, 0, -8});
        AddSpawner(e, Kind::Cotton, {0, 0, -6}, {&field}, 2);
    });
    Cotton& cotton = Levels::GameKinds(Engine()).SharedTemplate<Cotton>("Cotton");
    // Puts 2 items against 0 straight into the pile, before the test steps the level, so the
    // worker's choice has one clear answer. The count still being 2 at the end shows nothing was
    // delivered here.
    for (int i = 0; i < 2; ++i)
        fuller->StackInputList[0].StackItemList.emplace_back(
            Pooling::PoolShortcuts::Retrieve(&cotton, "Cotton", Vector3(8, 1, 8)));

    CottonWorker* worker = Workers<CottonWorker>(Engine()).at(0);
    bool released = false;
    for (int i = 0; i < 3000 && !released; ++i) {
        Step();
        // Both halves are needed: the target is also empty before the first trip, and the pile can
        // already be above 0 while the worker is still unloading.
        released = Pile(*emptier, 0) > 0 && !worker->TargetClothMachine;
    }
    ASSERT_TRUE(released);
    EXPECT_EQ(Pile(*fuller, 0), 2u);
    EXPECT_TRUE(worker->ResourceList.empty());
    EXPECT_EQ(worker->ResourceStackController->Count(), 0);
    // One more step gives the emptied worker the chance to pick a plant.
    Step();
    ASSERT_TRUE(worker->TargetCottonPlant) << "back to harvesting";
    EXPECT_LT(
        Vector3::Distance(worker->DestinationSetter->Destination, worker->TargetCottonPlant->transform().position()),
        0.2f);
}

TEST_F(WorkerTest, AWorkerWithNothingToGiveWaitsAtItsFieldsCentre) {
    Engine().store().SetInt("IronWorkerSpawnerCurrentFieldIndex", 1);
    Handle<engine::GameObject> field;
    StartWorkers([&](engine::Engine& e) {
        field = AddField(e, Kind::Iron, {-8, 0, 8});
        AddSpawner(e, Kind::Iron, {0, 0, -6}, {field.get()});
    });
    const auto mines = Engine().FindObjectsOfType<IronMine>();
    for (IronMine* mine : mines) {
        mine->IsActive = false;  // spent, and not growing back during the test
        mine->RecoverDelay = 1000;
    }
    RunSeconds(8);
    IronWorker* worker = Workers<IronWorker>(Engine()).at(0);
    EXPECT_FALSE(worker->TargetIronMine);
    const Vector3 destination = worker->DestinationSetter->Destination;
    // The field is at (-8, 0, 8), so x + 8 and z - 8 are the offsets from its centre; height is
    // ignored. A destination of (-8, 0, 8) gives length 0.
    EXPECT_LT(engine::Vector2(destination.x + 8, destination.z - 8).magnitude(), 0.1f);
    const Vector3 at = worker->transform().position();
    // The body gets a wider margin than the destination, 2 instead of 0.1, as it need not stand
    // exactly on the point.
    EXPECT_LT(engine::Vector2(at.x + 8, at.z - 8).magnitude(), 2.0f);
    EXPECT_EQ(worker->GetClosestAvailableTarget(), nullptr);

    // With just one mine active, the expected target is unambiguous.
    mines.back()->IsActive = true;
    Step();
    EXPECT_EQ(worker->TargetIronMine.get(), mines.back()) << "it starts as soon as a source is active again";
}

}  // namespace
