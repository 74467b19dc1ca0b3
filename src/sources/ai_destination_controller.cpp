/*
 * Feeds a navigation agent its goal, once a frame and again right before the agent searches for a
 * path. The goal comes from a followed transform or, while IsConstantPos is on, from a fixed
 * point. The search hook captures this component, so disabling drops it.
 */
#include "sources/ai_destination_controller.h"

#include "platform/core/game_object.h"
#include "platform/level/kinds.h"

void AIDestinationController::OnEnable() {
    _ai = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* ai = _ai.get()) _beforeSearch = ai->AddBeforePathSearch([this] { UpdateDestination(); });
}

void AIDestinationController::OnDisable() { _beforeSearch.Reset(); }

void AIDestinationController::Update() { UpdateDestination(); }

void AIDestinationController::UpdateDestination() {
    engine::NavMeshAgent* ai = _ai.get();
    if (!ai) return;
    if (Target && !IsConstantPos && ai->destination() != Destination) {
        const engine::Vector3 followed = Target->position();
        ai->SetDestination({followed.x, 0, followed.z});
    }
    if (!IsConstantPos) return;
    // Height is flattened: (3, 2, 5) becomes (3, 0, 5).
    ai->SetDestination({Destination.x, 0, Destination.z});
    if (!ai->reachedDestination()) return;
    OnReachedDestination.TriggerEvent();
    // Ends the fixed-point mode, so later updates do not raise the event again for this arrival.
    IsConstantPos = false;
}

void AIDestinationController::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<AIDestinationController>("AIDestinationController")
        .Field("Target", &AIDestinationController::Target);
}
