/*
 * Turns resource items carried by the player into clothing. While the player stays in the trigger,
 * TakeResources moves matching items from the carried stack to the input piles; once every input
 * holds an item, Produce starts a timed cycle in which ConsumeStep flies one item per input into
 * the machine and ProduceStep flies new clothing out to the output piles. Update also places the
 * piles every frame, so an item belongs to a pile's list only while it is at rest there.
 * UpgradeMachine passes the piles on to a replacement machine.
 */
#include "production/cloth_machine.h"

#include <algorithm>

#include "foundation/helpers/helper_functions.h"
#include "foundation/helpers/room.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/timing/delay_invoker.h"
#include "foundation/triggers/collider_cache.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/sdk/publisher.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "production/cloth_machine_manager.h"
#include "production/cloth_machine_output.h"
#include "production/item_visibility.h"
#include "stacks/stack_controller.h"

using engine::Handle;
using engine::Vector3;
using Utility::HelperFunctions;

void ClothMachine::Awake() {
    TriggerCollider = GetComponent<engine::Collider>();
    _clothTimer = ClothCreateDelay;  // the first cycle starts as soon as every input holds an item
    // Each output zone keeps the address of its element in StackOutputList, so the list must not
    // be resized or reordered after this.
    for (StackOutput& output : StackOutputList)
        if (ClothMachineOutput* zone = output.Output.get()) zone->StackOutput = &output;
    for (StackInput& input : StackInputList) Utility::KeepRoomFor(input.StackItemList, StackInputLimit);
    for (StackOutput& output : StackOutputList) Utility::KeepRoomFor(output.ClothList, StackOutputLimit);
}

void ClothMachine::OnEnable() {
    if (ClothMachineManager* manager = ClothMachineManager::Instance.get()) {
        auto& list = manager->ClothMachineList;
        // Checked first because the component can be enabled again, and a machine must be listed
        // once.
        if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
    }
    if (TriggerCollider) CacheDictionaryShortcuts::Cache(this, *TriggerCollider);
}

void ClothMachine::OnDisable() {
    if (ClothMachineManager* manager = ClothMachineManager::Instance.get())
        std::erase_if(manager->ClothMachineList, [this](const Handle<ClothMachine>& m) { return m.get() == this; });
    if (TriggerCollider) CacheDictionaryShortcuts::Throw<ClothMachine>(*TriggerCollider);
}

// Two kinds of empty result: nullopt means that no input takes this type, while a contained null
// pointer means that an input does but has no StackPoint.
std::optional<engine::Transform*> ClothMachine::GetInputOfType(ResourceType type) const {
    for (const StackInput& input : StackInputList)
        if (input.InputType == type) return input.StackPoint.get();
    return std::nullopt;
}

void ClothMachine::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    const float step = engine().time().deltaTime;
    // Two waits in a row: the player must first have stayed for kVisitWait, and only then does
    // _resourceTimer run towards ResourceTakeDelay. Leaving resets the first wait but not the
    // second, so a later visit resumes the progress made towards the next take.
    if (_initialDelay >= kVisitWait) {
        if (_resourceTimer >= ResourceTakeDelay)
            engine::Publisher::ShowInterstitial(
                [self = Handle<ClothMachine>(this)] {
                    // The callback may run after the machine is gone, hence the handle and this
                    // check.
                    if (self) self->TakeResources();
                },
                -1.0f, false);
        _resourceTimer += step;
    }
    _initialDelay += step;
}

void ClothMachine::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) _initialDelay = 0;
}

// Takes at most one item per input on each call, the first in the carried list whose type matches.
// Inputs already at StackInputLimit are passed over.
void ClothMachine::TakeResources() {
    const auto& game = Managers::GameManager::Instance;
    StackController* stack = game && game->player ? game->player->ResourceStackController.get() : nullptr;
    if (stack) {
        auto& carried = stack->Stack.StackItemList;
        for (StackInput& input : StackInputList) {
            if (static_cast<int>(input.StackItemList.size()) >= StackInputLimit) continue;
            auto match = std::find_if(carried.begin(), carried.end(), [&input](const Handle<StackItem>& item) {
                return item && item->ResourceType == input.InputType;
            });
            if (match == carried.end()) continue;
            // The iterator is not used past this line, so Deliver is free to change the carried
            // list.
            StackItem* item = match->get();
            engine::Transform& t = item->transform();
            engine::Tweens::Kill(t);  // the stack's own jump or trailing moves
            // A pulse up to 1.2 and back to 1, half a second in all. It has to start after the
            // Kill above, which would otherwise end it too.
            engine::DOScale(t, 1.2f, 0.25f).OnComplete([t = Handle<engine::Transform>(t)] {
                if (t)
                    engine::DOScale(*t, 1.0f, 0.25f).OnComplete([t] {
                        if (t) t->SetLocalScale(Vector3::one());
                    });
            });
            stack->Deliver(item);
            input.StackItemList.emplace_back(item);
            engine::Haptics::LightImpact();
        }
    }
    // Reset even if nothing was taken, so the next attempt waits the full ResourceTakeDelay.
    _resourceTimer = 0;
}

void ClothMachine::Update() {
    SetStackPositions();
    Produce();
}

// Stacks each pile upwards from its StackPoint by list index: with StackHeightModifier 0.5 the
// third item sits 1.0 above the base. This overwrites positions every frame, so a moving item must
// not be in a list: ConsumeStep removes it before its flight and ProduceStep adds it after
// landing.
void ClothMachine::SetStackPositions() {
    auto place = [this](engine::Transform* base, auto& list) {
        if (!base) return;
        // Dead handles go first, so that they leave no gap in the pile and list[i] can be
        // dereferenced below.
        std::erase_if(list, [](const auto& h) { return !h; });
        for (std::size_t i = 0; i < list.size(); ++i) {
            engine::Transform& t = list[i]->transform();
            t.SetPosition(base->position() + Vector3(0, StackHeightModifier * static_cast<float>(i), 0));
            t.SetRotation(engine::Quaternion::identity());
        }
    };
    for (StackInput& input : StackInputList) place(input.StackPoint.get(), input.StackItemList);
    for (StackOutput& output : StackOutputList) place(output.StackPoint.get(), output.ClothList);
}

// The timer advances only while every input holds an item; when one runs empty it pauses and keeps
// its value. One cycle spends half of ClothCreateDelay on the items' flight in and half on the
// clothing's flight out: with a delay of 2 the clothing lands about 2 seconds after the start.
void ClothMachine::Produce() {
    if (StackInputList.empty()) return;
    for (const StackInput& input : StackInputList)
        if (input.StackItemList.empty()) return;
    if (_clothTimer >= ClothCreateDelay) {
        const float flight = ClothCreateDelay * 0.5f;
        const Handle<ClothMachine> self(this);
        HelperFunctions::DODelay(flight, *this)
            .OnStart([self] {
                if (self) self->ConsumeStep();
            })
            .OnComplete([self, flight] {
                if (self) self->ProduceStep(flight);
            });
        _clothTimer = 0;
    }
    _clothTimer += engine().time().deltaTime;
}

void ClothMachine::ConsumeStep() {
    const float flight = ClothCreateDelay * 0.5f;
    for (StackInput& input : StackInputList) {
        // Checked again because this runs from a tween callback, after Produce looked at the
        // piles.
        if (input.StackItemList.empty()) continue;
        // The oldest item goes first, from the bottom of the pile, and the rest drop one place at
        // the next SetStackPositions. The handle is copied because the erase shifts the list.
        const Handle<StackItem> item = input.StackItemList.front();
        input.StackItemList.erase(input.StackItemList.begin());
        if (!item) continue;
        engine::Transform& t = item->transform();
        engine::Tweens::Kill(t);
        if (input.InputPoint) t.SetPosition(input.InputPoint->position());
        const Vector3 end = input.ConvertPoint ? input.ConvertPoint->position() : t.position();
        // The item is switched off on arrival, not destroyed.
        engine::DOMove(t, end, flight).OnComplete([item] { HelperFunctions::DisableGO(item.get()); });
    }
}

void ClothMachine::ProduceStep(float flight) {
    for (StackOutput& output : StackOutputList) {
        Clothing* tmpl = output.ClothingTemplate.get();
        if (!tmpl || static_cast<int>(output.ClothList.size()) >= StackOutputLimit) continue;
        const Vector3 from = output.ConvertPoint ? output.ConvertPoint->position() : transform().position();
        Clothing* cloth = Pooling::PoolShortcuts::Retrieve(tmpl, tmpl->gameObject().name, from);
        if (!cloth) continue;
        // Counted when the piece is made, not when it lands. Type is used directly as an index, so
        // each value needs a slot in Made.
        Made[static_cast<std::size_t>(cloth->Type)] += 1;
        engine::Transform& t = cloth->transform();
        t.SetParent(nullptr, true);
        HelperFunctions::EnableGO(cloth);
        const Vector3 end = output.OutputPoint ? output.OutputPoint->position() : from;
        const Vector3 scale = tmpl->transform().localScale();
        // The callback refers to output inside this machine's own list, so self must be checked
        // before output is touched. Until landing, the piece does not count towards
        // StackOutputLimit.
        engine::DOMove(t, end, flight)
            .OnComplete([self = Handle<ClothMachine>(this), &output, cloth = Handle<Clothing>(cloth), scale] {
                if (!self || !cloth) return;
                cloth->transform().SetLocalScale(scale);
                output.ClothList.emplace_back(cloth);
            });
    }
}

// Piles are matched by position in the lists, not by InputType, so both machines must list their
// inputs and outputs in the same order. With three inputs here and two in the replacement, the
// first two piles move and the third stays.
void ClothMachine::UpgradeMachine(ClothMachine& clothMachine) {
    auto handOver = [](auto& from, auto& to) {
        for (const auto& item : from) {
            if (!item) continue;
            to.push_back(item);
            ItemVisibility::HideFor(*item, 1.5f);
        }
        from.clear();
    };
    if (clothMachine.StackInputList.size() < StackInputList.size() ||
        clothMachine.StackOutputList.size() < StackOutputList.size())
        engine::Log::Error(Name() + ": the replacement " + clothMachine.Name() +
                               " has fewer inputs or outputs; the piles without a counterpart stay here",
                           &gameObject());
    const std::size_t inputs = std::min(StackInputList.size(), clothMachine.StackInputList.size());
    for (std::size_t i = 0; i < inputs; ++i)
        handOver(StackInputList[i].StackItemList, clothMachine.StackInputList[i].StackItemList);
    const std::size_t outputs = std::min(StackOutputList.size(), clothMachine.StackOutputList.size());
    for (std::size_t i = 0; i < outputs; ++i)
        handOver(StackOutputList[i].ClothList, clothMachine.StackOutputList[i].ClothList);
}

// Tells the level loader how to read one element of StackInputList. It must stand before
// RegisterKind, since a specialization has to be declared before its first use. StackItemList is
// left out because it is filled during play.
template <>
struct engine::level::Record<ClothMachine::StackInput> {
    static constexpr const char* Name = "StackInput";
    static void Members(RecordMembers<ClothMachine::StackInput>& r) {
        r.Field("InputPoint", &ClothMachine::StackInput::InputPoint)
            .Field("ConvertPoint", &ClothMachine::StackInput::ConvertPoint)
            .Field("StackPoint", &ClothMachine::StackInput::StackPoint)
            .Field("InputType", &ClothMachine::StackInput::InputType);
    }
};

template <>
struct engine::level::Record<ClothMachine::StackOutput> {
    static constexpr const char* Name = "StackOutput";
    static void Members(RecordMembers<ClothMachine::StackOutput>& r) {
        r.Field("ClothingTemplate", &ClothMachine::StackOutput::ClothingTemplate)
            .Field("Output", &ClothMachine::StackOutput::Output)
            .Field("OutputPoint", &ClothMachine::StackOutput::OutputPoint)
            .Field("ConvertPoint", &ClothMachine::StackOutput::ConvertPoint)
            .Field("StackPoint", &ClothMachine::StackOutput::StackPoint);
    }
};

// These strings are the field names in level files, so renaming one means changing the levels as
// well. A StackInputLimit of 0 is accepted and makes TakeResources skip every input.
void ClothMachine::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<ClothMachine>("ClothMachine")
        .Field("StackInputList", &ClothMachine::StackInputList)
        .Field("StackOutputList", &ClothMachine::StackOutputList)
        .Field("StackInputLimit", &ClothMachine::StackInputLimit, engine::level::Range{0, 100000})
        .Field("StackOutputLimit", &ClothMachine::StackOutputLimit, engine::level::Range{0, 100000})
        .Field("ResourceTakeDelay", &ClothMachine::ResourceTakeDelay, engine::level::Range{0, 10000})
        .Field("ClothCreateDelay", &ClothMachine::ClothCreateDelay, engine::level::Range{0, 10000})
        .Field("StackHeightModifier", &ClothMachine::StackHeightModifier);
}
