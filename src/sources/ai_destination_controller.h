#pragma once
// Feeds an object's navigation agent its destination: a fixed point given through
// BaseAgent::SetDestination until it is reached, otherwise the position of a followed object.
// Destinations are handed on at height 0 (only x and z count). Runs each frame and right before
// every path search of the agent; without an agent on its object it does nothing at all.

#include "foundation/events/event.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"
#include "platform/navigation/nav_mesh_agent.h"

class AIDestinationController : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    AIDestinationController() = default;
    // A copy (a clone of its object) takes the editor values and gets an event of its own.
    AIDestinationController(const AIDestinationController& other)
        : Component(other), Target(other.Target), Destination(other.Destination), IsConstantPos(other.IsConstantPos) {}

    // Triggered once when a fixed destination is reached.
    Events::Event<> OnReachedDestination;
    // Followed while no fixed destination is active; may be empty.
    engine::Handle<engine::Transform> Target;
    // The last fixed destination, world units.
    engine::Vector3 Destination;
    // A fixed destination is active: set by BaseAgent::SetDestination, cleared on arrival.
    bool IsConstantPos = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UpdateDestination();

    engine::Handle<engine::NavMeshAgent> _ai;  // found when enabled
    engine::HeldSubscription _beforeSearch;    // our before-path-search callback while enabled
};
