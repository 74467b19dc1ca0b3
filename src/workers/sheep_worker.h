#pragma once
// The worker of a sheep pasture: it harvests the Sheep sources of its SheepField, carries Wool to the cloth
// machine whose Wool input holds the fewest items and shows its Scissors while harvesting.

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "sources/sheep.h"
#include "sources/sheep_field.h"
#include "sources/wool.h"
#include "workers/worker_collector.h"
#include "workers/worker_controller.h"
#include "workers/worker_state_behaviours.h"

class SheepWorker final : public WorkerController<SheepField, Wool> {
public:
    engine::Handle<Sheep> TargetSheep;            // may be empty
    engine::Handle<engine::GameObject> Scissors;  // held while harvesting
    int StackLimit = 5;                           // the load that sends it to a machine

    SheepWorker() = default;
    SheepWorker(const SheepWorker& other)
        : WorkerController(other), Scissors(other.Scissors), StackLimit(other.StackLimit) {}

    // The active source of Field nearest to the worker (the earlier one on a tie), or nullptr.
    Sheep* GetClosestAvailableTarget() const;

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void Awake() override;
    void Update() override;
    ResourceType Resource() const override { return ResourceType::Wool; }
    std::string_view ResourceTag() const override { return "Wool"; }
};

class WorkerCropStateBehaviour final : public WorkerToolStateBehaviour<SheepWorker, &SheepWorker::Scissors> {};

class SheepCollector final : public WorkerCollector<SheepField, SheepWorker, Sheep> {
public:
    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    std::string_view SourceTag() const override { return "Sheep"; }
    int FlagId() const override { return s_cropping; }

private:
    static constexpr int s_cropping = engine::Animator::StringToHash("Cropping");
};
