#pragma once
// Hooks on states of the character's animation state machine. They act on the character
// registered with the game (GameManager::Instance->player): the tools shown in the harvesting
// states, the clothing stack shown in the stacking states, and the "Stacking" flag kept in step
// with the clothing stack.

#include "platform/animation/animator.h"
#include "platform/animation/state_machine_behaviour.h"
#include "player/player_controller.h"

namespace Players {

// Shows the clothing stack while the state plays.
class StackStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// Shows one of the character's tools while the state plays.
class ToolStateBehaviour : public engine::StateMachineBehaviour {
public:
    using Tool = engine::Handle<engine::GameObject> PlayerController::*;
    explicit ToolStateBehaviour(Tool tool) : _tool(tool) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

private:
    Tool _tool;
};

// The scythe, the scissors and the pickaxe.
class HarvestStateBehaviour : public ToolStateBehaviour {
public:
    HarvestStateBehaviour() : ToolStateBehaviour(&PlayerController::Scythe) {}
};
class CropStateBehaviour : public ToolStateBehaviour {
public:
    CropStateBehaviour() : ToolStateBehaviour(&PlayerController::Scissors) {}
};
class MineStateBehaviour : public ToolStateBehaviour {
public:
    MineStateBehaviour() : ToolStateBehaviour(&PlayerController::Pickaxe) {}
};

// Each frame of the state: "Stacking" is whether the clothing stack holds anything.
class HandStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

private:
    static inline const int s_stacking = engine::Animator::StringToHash("Stacking");
};

}  // namespace Players
