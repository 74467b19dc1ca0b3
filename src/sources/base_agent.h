#pragma once
// Base of everything that walks by path-finding (sheep, workers, customers). Its object carries
// the navigation agent, an AIDestinationController and this component; the base sends the object
// somewhere, stops and resumes it, and keeps the walking and idle animation flags in step with
// the agent's actual speed while it may move.

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_avoidance.h"
#include "sources/ai_destination_controller.h"

class BaseAgent : public engine::Component {
public:
    // Receives the bools "Move" and "Idle"; set in the template.
    engine::Handle<engine::Animator> Animator;
    // Found on the same object at creation.
    engine::Handle<engine::NavMeshAgent> AI;
    // Found on the same object at creation; only held.
    engine::Handle<engine::NavMeshAvoidance> LocalAvoidance;
    engine::Handle<AIDestinationController> DestinationSetter;

    // Lets the agent walk on towards the destination it holds.
    void StartMovement();
    // Freezes the agent where it stands, keeping its path.
    void StopMovement();
    void SetTarget(engine::Transform* target);
    // Walks to `destination` (its height is ignored). A point within 0.1 units of the last one
    // given is ignored, so calling this every frame neither restarts the walking animation nor
    // re-arms the arrival event. `animBool` is the walking parameter's name; callers pass "Move"
    // and the base always sets "Move".
    void SetDestination(engine::Vector3 destination, std::string_view animBool);

protected:
    // Subclasses that override these call the base first.
    void Awake() override;
    void Update() override;

    static constexpr int s_move = engine::Animator::StringToHash("Move");
    static constexpr int s_idle = engine::Animator::StringToHash("Idle");

private:
    // Above this speed (units per second) the agent counts as walking.
    static constexpr float kWalkingSpeed = 0.1f;
    // Destinations closer than this to the last one (units) are the same destination.
    static constexpr float kSameDestination = 0.1f;
};
