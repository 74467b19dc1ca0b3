/*
 * Switches the clothing stack or a tool on when an animation state is entered and off when it is
 * left, and refreshes the stacking flag while a state runs. The character is looked up through the
 * GameManager on each call, so a replaced character is picked up, and a null link in that chain
 * skips the switching.
 */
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
}  // namespace

void StackStateBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (ClothStackController* stack = CurrentClothStack()) stack->ToggleStacks(true);
}
void StackStateBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (ClothStackController* stack = CurrentClothStack()) stack->ToggleStacks(false);
}

void ToolStateBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // _tool is a pointer to a member of PlayerController, so it is resolved against whichever
    // controller is current now.
    if (PlayerController* controller = CurrentController()) HelperFunctions::EnableGO((controller->*_tool).get());
}
void ToolStateBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (PlayerController* controller = CurrentController()) HelperFunctions::DisableGO((controller->*_tool).get());
}

void HandStateBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    ClothStackController* stack = CurrentClothStack();
    // With no stack to ask, the flag is cleared rather than left as it was.
    animator.SetBool(s_stacking, stack && stack->Count() > 0);
}

}  // namespace Players
