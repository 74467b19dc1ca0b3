#include "player/state_behaviours.h"

#include "foundation/helpers/helper_functions.h"
#include "managers/game/game_manager.h"
#include "player/player_controller.h"
#include "stacks/cloth_stack_controller.h"

using Utility::HelperFunctions;

namespace Players {
namespace {

Player* CurrentPlayer() {
    const auto& game = Managers::GameManager::Instance;
    return game ? game->player.get() : nullptr;
}
PlayerController* CurrentController() {
    Player* player = CurrentPlayer();
    return player ? player->PlayerController.get() : nullptr;
}
ClothStackController* CurrentClothStack() {
    Player* player = CurrentPlayer();
    return player ? player->ClothStackController.get() : nullptr;
}
void ToggleTool(engine::Handle<engine::GameObject> PlayerController::*tool, bool on) {
    PlayerController* controller = CurrentController();
    if (!controller) return;
    if (on)
        HelperFunctions::EnableGO((controller->*tool).get());
    else
        HelperFunctions::DisableGO((controller->*tool).get());
}

}  // namespace

void StackStateBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (ClothStackController* stack = CurrentClothStack()) stack->ToggleStacks(true);
}
void StackStateBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (ClothStackController* stack = CurrentClothStack()) stack->ToggleStacks(false);
}

void HarvestStateBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ToggleTool(&PlayerController::Scythe, true);
}
void HarvestStateBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ToggleTool(&PlayerController::Scythe, false);
}

void CropStateBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ToggleTool(&PlayerController::Scissors, true);
}
void CropStateBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ToggleTool(&PlayerController::Scissors, false);
}

void MineStateBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ToggleTool(&PlayerController::Pickaxe, true);
}
void MineStateBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ToggleTool(&PlayerController::Pickaxe, false);
}

void HandStateBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    ClothStackController* stack = CurrentClothStack();
    animator.SetBool(s_stacking, stack && stack->Count() > 0);
}

}  // namespace Players
