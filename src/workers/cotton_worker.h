#pragma once
// The worker of a cotton field: it harvests the CottonPlant sources of its CottonField, carries Cotton to the cloth
// machine whose Cotton input holds the fewest items and shows its Scythe while harvesting.

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "sources/cotton.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "workers/worker_collector.h"
#include "workers/worker_controller.h"
#include "workers/worker_state_behaviours.h"

class CottonWorker final : public WorkerController<CottonField, Cotton> {
public:
    engine::Handle<CottonPlant> TargetCottonPlant;  // may be empty
    engine::Handle<engine::GameObject> Scythe;      // held while harvesting
    int StackLimit = 5;                             // the load that sends it to a machine

    CottonWorker() = default;
    CottonWorker(const CottonWorker& other)
        : WorkerController(other), Scythe(other.Scythe), StackLimit(other.StackLimit) {}

    // The active source of Field nearest to the worker (the earlier one on a tie), or nullptr.
    CottonPlant* GetClosestAvailableTarget() const;

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void Awake() override;
    void Update() override;
    ResourceType Resource() const override { return ResourceType::Cotton; }
    std::string_view ResourceTag() const override { return "Cotton"; }
};

class WorkerHarvestStateBehaviour final : public WorkerToolStateBehaviour<CottonWorker, &CottonWorker::Scythe> {};

class CottonCollector final : public WorkerCollector<CottonField, CottonWorker, CottonPlant> {
public:
    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    std::string_view SourceTag() const override { return "CottonPlant"; }
    int FlagId() const override { return s_harvesting; }

private:
    static constexpr int s_harvesting = engine::Animator::StringToHash("Harvesting");
};
