#pragma once
// Hooks on states of the character's animation state machine. They act on the character
// registered with the game (GameManager::Instance->player): the tools shown in the harvesting
// states, the clothing stack shown in the stacking states, and the "Stacking" flag kept in step
// with the clothing stack.

#include "platform/animation/animator.h"
#include "platform/animation/state_machine_behaviour.h"

namespace Players {

// Shows the clothing stack while the state plays.
class StackStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// Shows the scythe while the state plays.
class HarvestStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// Shows the scissors while the state plays.
class CropStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// Shows the pickaxe while the state plays.
class MineStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// Each frame of the state: "Stacking" is whether the clothing stack holds anything.
class HandStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

private:
    static inline const int s_stacking = engine::Animator::StringToHash("Stacking");
};

}  // namespace Players
