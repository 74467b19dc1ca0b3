/*
 * Fits the shared worker loop to iron mines. Work() asks for the closest mine only while the
 * current one is missing or inactive, so the worker does not change mines just because another is
 * nearer. Level files set its tuning values through the registered kind.
 */
#include "workers/iron_worker.h"

#include "platform/level/kinds.h"
#include "platform/level/known_kinds.h"
#include "workers/worker_targets.h"

IronMine* IronWorker::GetClosestAvailableTarget() const {
    const IronField* field = Field.get();
    return ClosestActiveGridSource<IronMine>(field ? field->IronMineGrid.get() : nullptr, transform().position());
}

void IronWorker::Awake() {
    // This override replaces the base Awake, which must still run to find the body collider and
    // apply the agent's speed.
    WorkerController::Awake();
    if (engine::Animator* animator = Animator.get())
        for (WorkerMineStateBehaviour* hook : animator->GetBehaviours<WorkerMineStateBehaviour>()) hook->Worker = this;
}

void IronWorker::Update() {
    Work(
        TargetIronMine, [this] { return GetClosestAvailableTarget(); }, StackLimit);
}

void IronWorker::RegisterKind(engine::level::Kinds& kinds) {
    auto kind = kinds.Register<IronWorker>("IronWorker");
    // SpeedMultiplier is a starting value: the collector sets 0.75 near a mine and 1 afterwards,
    // so 3.5 units per second becomes 2.625 while mining.
    kind.Field("MovementSpeed", &IronWorker::MovementSpeed, engine::level::Range{0, 100})
        .Field("SpeedMultiplier", &IronWorker::SpeedMultiplier, engine::level::Range{0, 10})
        .Field("ResourceDeliverDelay", &IronWorker::ResourceDeliverDelay, engine::level::Range{0, 3600})
        .Field("StackLimit", &IronWorker::StackLimit, engine::level::Range{0, 1000})
        .Field("Pickaxe", &IronWorker::Pickaxe)
        .Field("RendererList", &IronWorker::RendererList);
    // The carried stack is the template's own; offered once stacks are a kind.
    if (engine::level::IsKnown<StackController>(kinds))
        kind.Field("ResourceStackController", &IronWorker::ResourceStackController);
}

void IronCollector::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<IronCollector>("IronCollector").Field("WorkerController", &IronCollector::WorkerController);
}
