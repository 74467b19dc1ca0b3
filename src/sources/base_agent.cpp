/*
 * Sibling components are looked up once, and later calls become state on them: the movement calls
 * set the agent's two flags, while targets and destinations are written into the
 * AIDestinationController, which passes them on to the agent. Every handle is checked where it is
 * used, so an object lacking a component skips just that part.
 */
#include "sources/base_agent.h"

#include "platform/core/game_object.h"

void BaseAgent::Awake() {
    DestinationSetter = GetComponent<AIDestinationController>();
    LocalAvoidance = GetComponent<engine::NavMeshAvoidance>();
    AI = GetComponent<engine::NavMeshAgent>();
}

void BaseAgent::Update() {
    engine::NavMeshAgent* ai = AI.get();
    // Stopped: the flags keep whatever the subclass last set.
    if (!ai || !ai->canMove()) return;
    engine::Animator* animator = Animator.get();
    if (!animator) return;
    const float speed = ai->velocity().magnitude();
    animator->SetBool(s_move, speed > kWalkingSpeed);
    animator->SetBool(s_idle, speed <= kWalkingSpeed);
}

void BaseAgent::StartMovement() {
    if (engine::NavMeshAgent* ai = AI.get()) {
        ai->SetIsStopped(false);
        ai->SetCanMove(true);
    }
}

void BaseAgent::StopMovement() {
    if (engine::NavMeshAgent* ai = AI.get()) {
        ai->SetIsStopped(true);
        ai->SetCanMove(false);
    }
}

void BaseAgent::SetTarget(engine::Transform* target) {
    if (AIDestinationController* setter = DestinationSetter.get()) setter->Target = target;
}

void BaseAgent::SetDestination(engine::Vector3 destination, std::string_view /*animBool*/) {
    AIDestinationController* setter = DestinationSetter.get();
    if (!setter) return;
    // The comparison is with the last point given, even one already reached, so naming it again
    // starts no new walk.
    if (engine::Vector3::Distance(destination, setter->Destination) < kSameDestination) return;
    // Shows walking before the agent has gained speed; while it may move, Update overwrites both
    // flags from its measured speed.
    if (engine::Animator* animator = Animator.get()) {
        animator->SetBool(s_move, true);
        animator->SetBool(s_idle, false);
    }
    setter->Destination = destination;
    setter->IsConstantPos = true;
}
