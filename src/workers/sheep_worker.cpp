#include "workers/sheep_worker.h"

#include "platform/level/kinds.h"
#include "workers/worker_targets.h"

Sheep* SheepWorker::GetClosestAvailableTarget() const {
    std::vector<Sheep*> sheep;
    if (const SheepField* field = Field.get())
        for (const auto& handle : field->SheepList) sheep.push_back(handle.get());
    return ClosestActiveSource(sheep, transform().position());
}

void SheepWorker::Awake() {
    WorkerController::Awake();
    if (engine::Animator* animator = Animator.get())
        for (WorkerCropStateBehaviour* hook : animator->GetBehaviours<WorkerCropStateBehaviour>()) hook->Worker = this;
}

void SheepWorker::Update() {
    Work(
        TargetSheep, [this] { return GetClosestAvailableTarget(); }, StackLimit);
}

void SheepWorker::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<SheepWorker>("SheepWorker")
        .Field("MovementSpeed", &SheepWorker::MovementSpeed, engine::level::Range{0, 100})
        .Field("SpeedMultiplier", &SheepWorker::SpeedMultiplier, engine::level::Range{0, 10})
        .Field("ResourceDeliverDelay", &SheepWorker::ResourceDeliverDelay, engine::level::Range{0, 3600})
        .Field("StackLimit", &SheepWorker::StackLimit, engine::level::Range{0, 1000})
        .Field("Scissors", &SheepWorker::Scissors)
        .Field("CollectorCollider", &SheepWorker::CollectorCollider)
        .Field("ResourceStackController", &SheepWorker::ResourceStackController)
        .Field("RendererList", &SheepWorker::RendererList);
}

void SheepCollector::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<SheepCollector>("SheepCollector").Field("WorkerController", &SheepCollector::WorkerController);
}
