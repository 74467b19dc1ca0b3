/*
 * Holds the agent's side of walking on the mesh: what game code asks for is kept in flags and
 * tuning, and the answers are read from the Detour crowd. SetDestination only records a target and
 * marks a search as pending, while Warp and ResetPath act on the crowd at once. The queries
 * combine those flags with the state of the crowd agent, which exists only while the agent is
 * enabled and has joined. They therefore test for a missing navigation service or crowd agent
 * before reading anything.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/navigation/navigation.h"

namespace engine {
namespace {

constexpr float kSameDestination = 1e-3f;  // metres

// Covers the states between handing a target to the crowd and having its path. A null agent counts
// as not searching.
bool Searching(const dtCrowdAgent* ag) {
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

}  // namespace

void NavMeshAgent::OnEnable() { engine().Service<Navigation>().Register(*this); }

void NavMeshAgent::OnDisable() {
    if (_navigation) _navigation->Unregister(*this);
    // Out of the crowd the path means nothing; the agent starts afresh when it comes back.
    _hasDestination = false;
    _searchPending = false;
    _searchFailed = false;
    _disabledUseReported = false;
}

// --- Destination and path --------------------------------------------------------------------

void NavMeshAgent::SetDestination(Vector3 target) {
    // Must come before the distance test below: a comparison with NaN is false, so such a target
    // would pass as a new one and be stored.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::Warning("NavMeshAgent: " + gameObject().name + " was given a destination that is not a number; ignored",
                     &gameObject());
        return;
    }
    if (!_navigation) {
        // Game code resends its destination every frame; once is enough to tell.
        if (!_disabledUseReported)
            Log::Warning("NavMeshAgent: SetDestination on " + gameObject().name + " while it is disabled; ignored",
                         &gameObject());
        _disabledUseReported = true;
        return;
    }
    // Measures from the destination held, not from the last one passed in, so a target creeping
    // 0.4 mm per call is taken up on the third call, at 1.2 mm.
    if (_hasDestination && Vector3::Distance(target, _destination) < kSameDestination) return;
    _hasDestination = true;
    _destination = target;
    _searchPending = true;
}

Vector3 NavMeshAgent::destination() const { return _hasDestination ? _destination : transform().position(); }

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _searchPending = false;
    _searchFailed = false;
    // An enabled agent may still be outside the crowd with index -1, and then there is no target
    // to reset.
    if (_navigation && _crowdIndex >= 0) _navigation->_crowd->resetMoveTarget(_crowdIndex);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!_navigation) {
        Log::Warning("NavMeshAgent: Warp of " + gameObject().name + " while it is disabled; ignored", &gameObject());
        return false;
    }
    // Moves the object before anything can fail, so it stands at the new place even when the
    // result is false.
    transform().SetPosition(position);
    if (!_navigation->EnsureBuilt()) return false;
    // Leaving and joining again makes the crowd take the agent in afresh from the new position, so
    // the transform has to be set first.
    _navigation->LeaveCrowd(*this);
    _navigation->JoinCrowd(*this);
    return isOnNavMesh();
}

bool NavMeshAgent::pathPending() const {
    // A search has two stages: waiting here for the next step, then running in the crowd. Both
    // count as pending.
    return _searchPending || (_navigation && Searching(_navigation->CrowdAgent(_crowdIndex)));
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = _navigation ? _navigation->CrowdAgent(_crowdIndex) : nullptr;
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // hasPath() is true only with a navigation service and a crowd agent, which is why the line
    // below reads the agent without testing for null.
    if (!hasPath() || _searchFailed) return NavMeshPathStatus::PathInvalid;
    return _navigation->CrowdAgent(_crowdIndex)->partial ? NavMeshPathStatus::PathPartial
                                                         : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
    // Both tests are needed: after a new SetDestination the crowd may still hold the old path,
    // whose length would mislead.
    if (pathPending() || !hasPath()) return std::numeric_limits<float>::infinity();
    const float length = _navigation->PathLength(*this);
    // Rounding down to 0 lets an agent with stopping distance 0 arrive: at 0.04 m left,
    // reachedDestination() compares 0 <= 0.
    return length <= kArrivalTolerance ? 0.0f : length;
}

bool NavMeshAgent::reachedDestination() const {
    if (pathPending() || !hasPath()) return false;
    // The path is never shorter than the straight line: most agents are answered without it.
    const dtCrowdAgent* ag = _navigation->CrowdAgent(_crowdIndex);
    // Uses the larger of the two so that the shortcut does not reject an agent remainingDistance()
    // would count as arrived. With stopping distance 0 the reach is 0.05 m, and an end 3 m away is
    // ruled out without measuring the path.
    const float reach = std::max(_tuning.stoppingDistance, kArrivalTolerance);
    if (dtVdist2D(ag->npos, ag->corridor.getTarget()) > reach) return false;
    return remainingDistance() <= _tuning.stoppingDistance;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = _navigation ? _navigation->CrowdAgent(_crowdIndex) : nullptr;
    // An agent that may not move reports zero whatever velocity the crowd holds for it.
    if (!ag || !_tuning.canMove) return Vector3::zero();
    return {ag->vel[0], 0, ag->vel[2]};
}

bool NavMeshAgent::isOnNavMesh() const {
    // Enabled since the last step: the crowd takes it in where its object stands then.
    if (_navigation && _joinPending)
        return _navigation->NearestOnMesh(transform().position(), _navigation->settings().searchExtents).has_value();
    const dtCrowdAgent* ag = _navigation ? _navigation->CrowdAgent(_crowdIndex) : nullptr;
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

// --- Flags and tuning ------------------------------------------------------------------------

void NavMeshAgent::SetIsStopped(bool stopped) { _tuning.isStopped = stopped; }
void NavMeshAgent::SetCanMove(bool canMove) { _tuning.canMove = canMove; }

// NaN fails the comparison and infinity fails the finite test, so both become the minimum, as does
// a value that is too low. The former value is not kept: SetRadius(-1) gives 0.01.
float NavMeshAgent::Checked(const char* field, float value, float minimum) const {
    if (value >= minimum && std::isfinite(value)) return value;
    Log::Warning("NavMeshAgent: " + gameObject().name + " " + field + " " + std::to_string(value) +
                     " is out of range; using " + std::to_string(minimum),
                 &gameObject());
    return minimum;
}

// Changed() marks the crowd's parameters as out of date; nothing is sent to the crowd here.
void NavMeshAgent::SetSpeed(float v) {
    _tuning.speed = Checked("speed", v, 0);
    Changed();
}
void NavMeshAgent::SetAcceleration(float v) {
    _tuning.acceleration = Checked("acceleration", v, 0);
    Changed();
}
void NavMeshAgent::SetAngularSpeed(float v) { _tuning.angularSpeed = Checked("angularSpeed", v, 0); }
// Needs no Changed(), as reachedDestination() reads the value anew at each call.
void NavMeshAgent::SetStoppingDistance(float v) { _tuning.stoppingDistance = Checked("stoppingDistance", v, 0); }
void NavMeshAgent::SetRadius(float v) {
    _tuning.radius = Checked("radius", v, 0.01f);
    Changed();
}
void NavMeshAgent::SetHeight(float v) {
    _tuning.height = Checked("height", v, 0.01f);
    Changed();
}

// --- Callbacks -------------------------------------------------------------------------------

Subscription NavMeshAgent::AddBeforePathSearch(std::function<void()> callback) {
    return _beforePathSearch.Subscribe(std::move(callback));
}

}  // namespace engine
