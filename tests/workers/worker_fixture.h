#pragma once
// A level with the character at the origin, the cloth machine manager, and whatever a test adds:
// fields of each kind made from the source templates (tuned to give quickly), cloth machines and
// hiring points. The stored number of hires is set before the level starts, so that a hiring
// point places its workers at once.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "factory_fixture.h"
#include "levels/game_kinds.h"
#include "production/cloth_machine.h"
#include "production/cloth_machine_manager.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "sources/iron_field.h"
#include "sources/iron_mine.h"
#include "sources/sheep_field.h"
#include "workers/worker_spawners.h"
#include "workers/workers_templates.h"

namespace worker_testing {

using engine::Handle;
using engine::Quaternion;
using engine::Vector3;

enum class Kind { Sheep, Cotton, Iron };

inline const char* Name(Kind kind) { return kind == Kind::Sheep ? "sheep" : kind == Kind::Cotton ? "cotton" : "iron"; }
inline ResourceType Resource(Kind kind) {
    return kind == Kind::Sheep ? ResourceType::Wool : kind == Kind::Cotton ? ResourceType::Cotton : ResourceType::Iron;
}

class WorkerTest : public factory_testing::FactoryLevelTest {
protected:
    // A field of `kind` at `at`, switched on or off, as placed in the level.
    engine::GameObject& AddField(engine::Engine& e, Kind kind, Vector3 at, bool active = true) {
        engine::level::Kinds& kinds = Levels::GameKinds(e);
        engine::GameObject* field = nullptr;
        if (kind == Kind::Sheep) {
            auto& tmpl = *kinds.MakeTemplate("SheepField").GetComponent<SheepField>();
            tmpl.SheepTemplate->CropDelay = 0.2f;
            tmpl.SheepTemplate->HitAmount = 1;
            tmpl.GridSize = {4, 4};
            tmpl.SheepAmount = 2;
            field = &e.Instantiate(tmpl, at, Quaternion::identity()).gameObject();
        } else if (kind == Kind::Cotton) {
            auto& tmpl = *kinds.MakeTemplate("CottonField").GetComponent<CottonField>();
            tmpl.CottonPlantTemplate->HarvestDelay = 0.1f;
            tmpl.GridSize = {2, 2};
            field = &e.Instantiate(tmpl, at, Quaternion::identity()).gameObject();
        } else {
            auto& tmpl = *kinds.MakeTemplate("IronField").GetComponent<IronField>();
            tmpl.IronMineTemplate->MineDelay = 0.1f;
            tmpl.GridSize = {2, 1};
            field = &e.Instantiate(tmpl, at, Quaternion::identity()).gameObject();
        }
        field->SetActive(active);
        return *field;
    }

    // A machine whose inputs take `inputs`, making T-shirts.
    ClothMachine& AddMachine(engine::Engine& e, const std::string& name, std::vector<ResourceType> inputs, Vector3 at) {
        auto& tmpl = *Levels::GameKinds(e)
                          .MakeTemplate(inputs.size() > 1 ? "DoubleClothMachine" : "ClothMachine")
                          .GetComponent<ClothMachine>();
        tmpl.gameObject().name = name;
        for (std::size_t i = 0; i < inputs.size() && i < tmpl.StackInputList.size(); ++i)
            tmpl.StackInputList[i].InputType = inputs[i];
        return e.Instantiate(tmpl, at, Quaternion::identity());
    }

    // A hiring point of `kind` at `at` serving `fields`, its workers with a load of `load`.
    engine::Component& AddSpawner(engine::Engine& e, Kind kind, Vector3 at, std::vector<engine::GameObject*> fields,
                                  int load = 3) {
        auto place = [&](auto& worker, auto& makeSpawner, auto fieldType) -> engine::Component& {
            using TField = typename decltype(fieldType)::type;
            worker.StackLimit = load;
            auto& tmpl = makeSpawner(e, worker);
            tmpl.EnableTimer = 1;
            for (engine::GameObject* f : fields) tmpl.FieldList.emplace_back(f->GetComponent<TField>());
            return e.Instantiate(tmpl, at, Quaternion::identity());
        };
        if (kind == Kind::Sheep)
            return place(WorkersTemplates::MakeSheepWorker(e), WorkersTemplates::MakeSheepWorkerSpawner,
                         std::type_identity<SheepField>{});
        if (kind == Kind::Cotton)
            return place(WorkersTemplates::MakeCottonWorker(e), WorkersTemplates::MakeCottonWorkerSpawner,
                         std::type_identity<CottonField>{});
        return place(WorkersTemplates::MakeIronWorker(e), WorkersTemplates::MakeIronWorkerSpawner,
                     std::type_identity<IronField>{});
    }

    // Starts the level with the manager first and `build` adding the rest.
    void StartWorkers(std::function<void(engine::Engine&)> build) {
        StartFactory([build](engine::Engine& e) {
            e.Instantiate(Levels::GameKinds(e).SharedTemplate("ClothMachineManager"));
            build(e);
        });
    }

    static std::size_t Pile(const ClothMachine& machine, std::size_t input) {
        return machine.StackInputList[input].StackItemList.size();
    }
};

}  // namespace worker_testing
