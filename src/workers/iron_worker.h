#pragma once
// The worker of an iron field: it harvests the IronMine sources of its IronField, carries Iron to the cloth
// machine whose Iron input holds the fewest items and shows its Pickaxe while harvesting.

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "sources/iron.h"
#include "sources/iron_field.h"
#include "sources/iron_mine.h"
#include "workers/worker_collector.h"
#include "workers/worker_controller.h"
#include "workers/worker_state_behaviours.h"

class IronWorker final : public WorkerController<IronField, Iron> {
public:
    engine::Handle<IronMine> TargetIronMine;     // may be empty
    engine::Handle<engine::GameObject> Pickaxe;  // held while harvesting
    int StackLimit = 5;                          // the load that sends it to a machine

    IronWorker() = default;
    IronWorker(const IronWorker& other)
        : WorkerController(other), Pickaxe(other.Pickaxe), StackLimit(other.StackLimit) {}

    // The active source of Field nearest to the worker (the earlier one on a tie), or nullptr.
    IronMine* GetClosestAvailableTarget() const;

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void Awake() override;
    void Update() override;
    ResourceType Resource() const override { return ResourceType::Iron; }
    std::string_view ResourceTag() const override { return "Iron"; }
};

class WorkerMineStateBehaviour final : public WorkerToolStateBehaviour<IronWorker, &IronWorker::Pickaxe> {};

class IronCollector final : public WorkerCollector<IronField, IronWorker, IronMine> {
public:
    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    std::string_view SourceTag() const override { return "IronMine"; }
    int FlagId() const override { return s_mining; }

private:
    static constexpr int s_mining = engine::Animator::StringToHash("Mining");
};
