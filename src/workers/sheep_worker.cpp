/*
 * Lets a worker serve a sheep pasture by supplying the shared loop with a target search over the
 * field's list of sheep, linking its animator states, and registering the worker and collector
 * kinds.
 */
#include "workers/sheep_worker.h"

#include "platform/level/kinds.h"
#include "platform/level/known_kinds.h"
#include "workers/worker_targets.h"

Sheep* SheepWorker::GetClosestAvailableTarget() const {
    const SheepField* field = Field.get();
    // SheepList is read through the field, so an unset Field has to end the search here.
    if (!field) return nullptr;
    return ClosestActiveSource<Sheep>(field->SheepList, transform().position(),
                                      [](const auto& handle) -> Sheep* { return handle.get(); });
}

void SheepWorker::Awake() {
    WorkerController::Awake();
    if (engine::Animator* animator = Animator.get())
        for (WorkerCropStateBehaviour* hook : animator->GetBehaviours<WorkerCropStateBehaviour>()) hook->Worker = this;
}

void SheepWorker::Update() {
    // The load compared with StackLimit is ResourceList, which does not shrink per item delivered
    // but is cleared when a pass finds the carried stack empty.
    Work(
        TargetSheep, [this] { return GetClosestAvailableTarget(); }, StackLimit);
}

void SheepWorker::RegisterKind(engine::level::Kinds& kinds) {
    auto kind = kinds.Register<SheepWorker>("SheepWorker");
    // A ResourceDeliverDelay of 0 gives a delivery pass on every physics step once the visit wait
    // is over.
    kind.Field("MovementSpeed", &SheepWorker::MovementSpeed, engine::level::Range{0, 100})
        .Field("SpeedMultiplier", &SheepWorker::SpeedMultiplier, engine::level::Range{0, 10})
        .Field("ResourceDeliverDelay", &SheepWorker::ResourceDeliverDelay, engine::level::Range{0, 3600})
        .Field("StackLimit", &SheepWorker::StackLimit, engine::level::Range{0, 1000})
        .Field("Scissors", &SheepWorker::Scissors)
        .Field("RendererList", &SheepWorker::RendererList);
    // The carried stack is the template's own; offered once stacks are a kind.
    if (engine::level::IsKnown<StackController>(kinds))
        kind.Field("ResourceStackController", &SheepWorker::ResourceStackController);
}

void SheepCollector::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<SheepCollector>("SheepCollector").Field("WorkerController", &SheepCollector::WorkerController);
}
