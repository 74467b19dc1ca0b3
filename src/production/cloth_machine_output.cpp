/*
 * Hands clothing from a machine's pile to the player one item at a time. Physics steps with the
 * player inside build up a timer, and when it reaches the delay CollectCloth makes one attempt.
 */
#include "production/cloth_machine_output.h"

#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "stacks/cloth_stack_controller.h"

void ClothMachineOutput::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Reset even if nothing was collected. With steps of 0.02 s, eight steps reach 0.16 and the
    // ninth collects.
    if (ClothCollectDelay <= _collectTimer) {
        CollectCloth();
        _collectTimer = 0;
    }
    _collectTimer += engine().time().deltaTime;
}

void ClothMachineOutput::CollectCloth() {
    const auto& game = Managers::GameManager::Instance;
    ClothStackController* stack = game && game->player ? game->player->ClothStackController.get() : nullptr;
    if (!stack || !StackOutput) return;
    // Room is checked before the pile is touched, because the item leaves the pile below whatever
    // TryAdd does.
    if (stack->Count() >= stack->StackLimit) return;
    auto& pile = StackOutput->ClothList;
    // Drops handles whose item is gone, so that back() below is a live item.
    std::erase_if(pile, [](const engine::Handle<Clothing>& c) { return !c; });
    if (pile.empty()) return;
    Clothing* top = pile.back().get();
    if (engine::Collider* trigger = top->TriggerCollider()) trigger->SetEnabled(false);
    stack->TryAdd(top);
    pile.pop_back();
    engine::Haptics::LightImpact();
}

void ClothMachineOutput::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<ClothMachineOutput>("ClothMachineOutput")
        .Field("ClothCollectDelay", &ClothMachineOutput::ClothCollectDelay, engine::level::Range{0, 10000});
}
