/*
 * Copies whether the player's clothing stack holds anything into the animator's flag on each state
 * update, counting a missing game, player or stack as empty.
 */
#include "workers/worker_state_behaviours.h"

#include "managers/game/game_manager.h"
#include "stacks/cloth_stack_controller.h"

void WorkerHandStateBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    const auto& game = Managers::GameManager::Instance;
    Players::Player* player = game ? game->player.get() : nullptr;
    ClothStackController* stack = player ? player->ClothStackController.get() : nullptr;
    animator.SetBool(s_stacking, stack && stack->Count() > 0);
}
