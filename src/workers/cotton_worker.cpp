/*
 * Runs a cotton worker on the shared WorkerController loop. Awake ties the animator's harvest
 * states to the worker, and Update then drives Work(), which calls back for a plant when the held
 * target is empty or inactive. The kind registrations expose the worker and its collector to level
 * files.
 */
#include "workers/cotton_worker.h"

#include "platform/level/kinds.h"
#include "platform/level/known_kinds.h"
#include "workers/worker_targets.h"

CottonPlant* CottonWorker::GetClosestAvailableTarget() const {
    const CottonField* field = Field.get();
    // An empty Field becomes a null grid here, so the handle is never dereferenced.
    return ClosestActiveGridSource<CottonPlant>(field ? field->CottonPlantGrid.get() : nullptr, transform().position());
}

void CottonWorker::Awake() {
    WorkerController::Awake();
    if (engine::Animator* animator = Animator.get())
        for (WorkerHarvestStateBehaviour* hook : animator->GetBehaviours<WorkerHarvestStateBehaviour>())
            hook->Worker = this;
}

void CottonWorker::Update() {
    // With StackLimit 5, the fifth pickup makes 5 < 5 fail, so Work() turns from plants to
    // choosing a machine.
    Work(
        TargetCottonPlant, [this] { return GetClosestAvailableTarget(); }, StackLimit);
}

void CottonWorker::RegisterKind(engine::level::Kinds& kinds) {
    auto kind = kinds.Register<CottonWorker>("CottonWorker");
    kind.Field("MovementSpeed", &CottonWorker::MovementSpeed, engine::level::Range{0, 100})
        .Field("SpeedMultiplier", &CottonWorker::SpeedMultiplier, engine::level::Range{0, 10})
        .Field("ResourceDeliverDelay", &CottonWorker::ResourceDeliverDelay, engine::level::Range{0, 3600})
        .Field("StackLimit", &CottonWorker::StackLimit, engine::level::Range{0, 1000})
        .Field("Scythe", &CottonWorker::Scythe)
        .Field("RendererList", &CottonWorker::RendererList);
    // The carried stack is the template's own; offered once stacks are a kind.
    if (engine::level::IsKnown<StackController>(kinds))
        kind.Field("ResourceStackController", &CottonWorker::ResourceStackController);
}

void CottonCollector::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<CottonCollector>("CottonCollector").Field("WorkerController", &CottonCollector::WorkerController);
}
