#pragma once
// A hired worker of one resource kind: it walks to the nearest source of its field that has
// something to give and stands there while the source throws items into its body zone; once it
// has picked up its load (or its field has nothing left while it carries something) it walks to
// the cloth machine that needs its resource most and, after 0.75 s in the machine's zone, unloads
// one item per input of its kind every ResourceDeliverDelay seconds. An empty stack at a pass
// with room releases it back to harvesting. With nothing to give and nothing carried it waits at
// its field's centre.
//
// The worker over a field type T and a resource item type TK; the concrete workers (SheepWorker,
// CottonWorker, IronWorker) add their current source, their tool and their load limit, and run
// Work() each frame. A worker for hire (IsWorking false, colliders off) does nothing but stand.
//
// Its object carries the navigation agent, an AIDestinationController, a kinematic body with the
// body trigger collider, the carried stack and, on a child, the harvesting zone tagged
// "WorkerCollector" with its collector listener.

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/triggers/collider_cache.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"
#include "platform/rendering/renderer.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "production/cloth_machine.h"
#include "production/cloth_machine_manager.h"
#include "sources/base_agent.h"
#include "stacks/stack_controller.h"

template <class T, class TK>
class WorkerController : public BaseAgent, public engine::TriggerListener {
public:
    engine::Handle<T> Field;                       // set when the worker is placed
    std::vector<engine::Handle<TK>> ResourceList;  // picked up since it last ran empty at a machine
    engine::Handle<StackController> ResourceStackController;
    engine::Handle<ClothMachine> TargetClothMachine;     // may be empty
    engine::Handle<engine::Collider> TriggerCollider;    // the body zone, found at creation
    engine::Handle<engine::Collider> CollectorCollider;  // the harvesting zone
    std::vector<engine::Handle<engine::Renderer>> RendererList;
    std::shared_ptr<engine::Material> ActiveMaterial;    // the look of a hired worker
    std::shared_ptr<engine::Material> InactiveMaterial;  // the look for hire, as placed; never assigned
    float MovementSpeed = 3.5f;                          // units per second
    float SpeedMultiplier = 1;                           // 0.75 while harvesting
    float ResourceDeliverDelay = 0.25f;                  // seconds between two delivery passes
    bool IsWorking = false;

    WorkerController() = default;
    // A copy takes the editor values and the copies' own parts; it starts as a worker for hire.
    WorkerController(const WorkerController& other)
        : BaseAgent(other),
          TriggerListener(other),
          ResourceStackController(other.ResourceStackController),
          CollectorCollider(other.CollectorCollider),
          RendererList(other.RendererList),
          ActiveMaterial(other.ActiveMaterial),
          InactiveMaterial(other.InactiveMaterial),
          MovementSpeed(other.MovementSpeed),
          SpeedMultiplier(other.SpeedMultiplier),
          ResourceDeliverDelay(other.ResourceDeliverDelay) {}

    // Gives every renderer the hired look.
    void EnableWorker() {
        for (const auto& renderer : RendererList)
            if (renderer && ActiveMaterial) renderer->SetSharedMaterial(ActiveMaterial);
    }
    void SetSpeedMultiplier(float multiplier) {
        SpeedMultiplier = multiplier;
        ApplySpeed();
    }

protected:
    static constexpr float kVisitWait = 0.75f;  // seconds in the machine's zone before a pass

    // The concrete worker's resource, as machine inputs name it and as loose items are tagged.
    virtual ResourceType Resource() const = 0;
    virtual std::string_view ResourceTag() const = 0;

    void Awake() override {
        BaseAgent::Awake();
        TriggerCollider = GetComponent<engine::Collider>();
        // A worker for hire neither picks up nor harvests.
        if (TriggerCollider) TriggerCollider->SetEnabled(false);
        if (CollectorCollider) CollectorCollider->SetEnabled(false);
        ApplySpeed();
    }
    void OnEnable() override {
        if (TriggerCollider) CacheDictionaryShortcuts::Cache<WorkerController>(this, *TriggerCollider);
    }
    void OnDisable() override {
        if (TriggerCollider) CacheDictionaryShortcuts::Throw<WorkerController>(*TriggerCollider);
    }

    // One frame of work towards `target` (renewed here when it is empty or spent), with
    // `closest` finding a new one and `stackLimit` the load that sends it to a machine.
    template <class TSource, class Closest>
    void Work(engine::Handle<TSource>& target, Closest closest, int stackLimit) {
        BaseAgent::Update();
        ApplySpeed();
        if (!IsWorking) return;
        if (!target || !target->IsActive) target = closest();
        const bool machineChosen = MachineActive();
        if (target && static_cast<int>(ResourceList.size()) < stackLimit && !machineChosen) {
            SetDestination(target->transform().position(), "Move");
        } else if (!target && ResourceList.empty()) {
            if (Field) SetDestination(Field->transform().position(), "Move");
        } else if (!machineChosen) {
            // Asked again every frame until a machine takes this resource; the last destination stands.
            ClothMachineManager* manager = ClothMachineManager::Instance.get();
            TargetClothMachine = manager ? manager->GetAvailableClothMachineOfType(Resource()) : nullptr;
        } else if (engine::Collider* zone = TargetClothMachine->TriggerCollider.get()) {
            SetDestination(zone->bounds().center, "Move");
        }
    }

    // Pickup: an item of the worker's resource entering the body zone.
    void OnTriggerEnterWith(engine::Collider& other, engine::Collider& own) override {
        if (&own != TriggerCollider.get() || !other.CompareTag(ResourceTag())) return;
        TK* item = CacheDictionaryShortcuts::GetCache<TK>(other);
        StackController* stack = ResourceStackController.get();
        // A full stack leaves the item where it is, for the player.
        if (!item || !stack || stack->Count() >= stack->StackLimit) return;
        if (item->TriggerCollider) item->TriggerCollider->SetEnabled(false);
        stack->TryAdd(item);
        ResourceList.emplace_back(item);
    }

    // Delivery: each physics step in the zone of the machine the worker is taking its load to.
    void OnTriggerStayWith(engine::Collider& other, engine::Collider& own) override {
        if (&own != TriggerCollider.get() || !other.CompareTag("ClothMachine")) return;
        ClothMachine* target = TargetClothMachine.get();
        if (!target || &other.gameObject() != &target->gameObject()) return;
        const float step = engine().time().deltaTime;
        // Can't unload until the visit wait is over.
        if (_initialTimer < kVisitWait) {
            _initialTimer += step;
            return;
        }
        ClothMachine* machine = CacheDictionaryShortcuts::GetCache<ClothMachine>(other);
        if (machine && _resourceDeliverTimer >= ResourceDeliverDelay) {
            DeliveryPass(*machine);
            _resourceDeliverTimer = 0;
        }
        _resourceDeliverTimer += step;
        _initialTimer += step;
    }

    void OnTriggerExitWith(engine::Collider& other, engine::Collider& own) override {
        if (&own == TriggerCollider.get() && other.CompareTag("ClothMachine")) _initialTimer = 0;
    }

private:
    bool MachineActive() const {
        const ClothMachine* machine = TargetClothMachine.get();
        return machine && machine->gameObject().activeInHierarchy();
    }

    void ApplySpeed() {
        if (engine::NavMeshAgent* ai = AI.get()) {
            const float speed = SpeedMultiplier * MovementSpeed;
            if (ai->speed() != speed) ai->SetSpeed(speed);
        }
    }

    void DeliveryPass(ClothMachine& machine) {
        StackController* stack = ResourceStackController.get();
        if (!stack) return;
        auto& carried = stack->Stack.StackItemList;
        for (ClothMachine::StackInput& input : machine.StackInputList) {
            if (static_cast<int>(input.StackItemList.size()) >= machine.StackInputLimit) continue;
            auto match = std::find_if(carried.begin(), carried.end(), [&input](const engine::Handle<StackItem>& item) {
                return item && item->ResourceType == input.InputType;
            });
            if (match == carried.end()) {
                if (carried.empty()) {
                    // Released: back to harvesting on the next frame.
                    TargetClothMachine = nullptr;
                    ResourceList.clear();
                    return;
                }
                continue;
            }
            StackItem* item = match->get();
            engine::Transform& t = item->transform();
            engine::Tweens::Kill(t);  // the stack's own jump or trailing moves
            engine::DOScale(t, 1.2f, 0.25f).OnComplete([t = engine::Handle<engine::Transform>(t)] {
                if (t)
                    engine::DOScale(*t, 1.0f, 0.25f).OnComplete([t] {
                        if (t) t->SetLocalScale(engine::Vector3::one());
                    });
            });
            stack->Deliver(item);
            input.StackItemList.emplace_back(item);
        }
    }

    float _resourceDeliverTimer = 0;  // seconds since the last pass; kept across visits
    float _initialTimer = 0;          // seconds in the target machine's zone this visit
};
