#pragma once
// Hooks on states of a worker's animation state machine: the tool shown while a harvesting state
// plays (each concrete worker stores itself in its hook at creation), and the "Stacking" flag.

#include "platform/animation/animator.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class SheepWorker;
class CottonWorker;
class IronWorker;

// Shows the worker's tool (the member `Tool` of TWorker) while the state plays.
template <class TWorker, engine::Handle<engine::GameObject> TWorker::*Tool>
class WorkerToolStateBehaviour : public engine::StateMachineBehaviour {
public:
    engine::Handle<TWorker> Worker;

    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        if (engine::GameObject* tool = ToolObject()) tool->SetActive(true);
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        if (engine::GameObject* tool = ToolObject()) tool->SetActive(false);
    }

private:
    engine::GameObject* ToolObject() const { return Worker ? (Worker.get()->*Tool).get() : nullptr; }
};

// Each frame of the state: "Stacking" is whether the player's clothing stack holds anything, as
// the character's own hand hook does.
class WorkerHandStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

private:
    static inline const int s_stacking = engine::Animator::StringToHash("Stacking");
};
