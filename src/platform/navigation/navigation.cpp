#include "platform/navigation/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_avoidance.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace engine {
namespace {

// An external move of an agent's object shorter than this is rounding, not a move.
constexpr float kMoveEpsilon = 1e-4f;
// An avoidance body farther than this from its crowd place is put back in, not slid there.
constexpr float kBodyJump = 2.0f;

float GroundDistance(const float* a, const float* b) { return dtVdist2D(a, b); }

}  // namespace

Navigation::Navigation(Engine& engine) : EngineService{FrameStage::PerFrame}, _engine(engine) {}

Navigation::~Navigation() {
    // Objects go before services, and every agent leaves on its OnDisable.
    assert(_agents.empty() && _bodies.empty() && "navigation ended with agents still registered");
    Drop();
    for (NavMeshAgent* a : _agents) a->_navigation = nullptr;
    for (NavMeshAvoidance* b : _bodies) b->_navigation = nullptr;
}

// --- Membership ------------------------------------------------------------------------------

void Navigation::Register(NavMeshAgent& agent) {
    agent._navigation = this;
    _agents.push_back(&agent);
    // Room for every agent to search in one step (a level's pools filled ahead of play have all
    // their agents on together once), so that a step allocates nothing for its searches.
    if (_searching.capacity() < _agents.capacity()) _searching.reserve(_agents.capacity());
    // Joined at the next step, not here: a pool switches an object on before it places it, and
    // the agent would join at the spot it was put away at.
    agent._joinPending = true;
}

void Navigation::Unregister(NavMeshAgent& agent) {
    agent._joinPending = false;
    LeaveCrowd(agent);
    std::erase(_agents, &agent);
    agent._navigation = nullptr;
}

void Navigation::Register(NavMeshAvoidance& body) {
    body._navigation = this;
    _bodies.push_back(&body);
    if (isBuilt()) JoinCrowd(body);
}

void Navigation::Unregister(NavMeshAvoidance& body) {
    LeaveCrowd(body);
    std::erase(_bodies, &body);
    body._navigation = nullptr;
}

const dtCrowdAgent* Navigation::CrowdAgent(int index) const {
    return _crowd && index >= 0 ? _crowd->getEditableAgent(index) : nullptr;
}

float Navigation::EffectiveSpeed(const NavMeshAgent& a) const {
    if (!a._tuning.canMove || a._tuning.isStopped) return 0;
    if (!a._searchPending && a.reachedDestination()) return 0;
    return a._tuning.speed;
}

bool Navigation::Avoids(const NavMeshAgent& a, float maxSpeed) const {
    if (maxSpeed <= 0) return false;
    // Over the last stretch the avoidance sampler shies from walls and neighbours next to the
    // goal and creeps; the crowd's own braking brings the agent in, and others still avoid it.
    const dtCrowdAgent* ag = CrowdAgent(a._crowdIndex);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return true;
    return dtVdist2D(ag->npos, ag->corridor.getTarget()) > 2 * a._tuning.radius;
}

void Navigation::FillParams(const NavMeshAgent& a, float maxSpeed, bool avoid, dtCrowdAgentParams& p) const {
    p = dtCrowdAgentParams{};
    p.radius = a._tuning.radius;
    p.height = a._tuning.height;
    p.maxAcceleration = a._tuning.acceleration;
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = std::max(a._tuning.radius, 0.1f) * 12.0f;
    p.pathOptimizationRange = std::max(a._tuning.radius, 0.1f) * 30.0f;
    p.separationWeight = 2.0f;
    // A standing agent does not steer; others go round it. No separation force: it pushes from
    // every neighbour in the query range and holds agents short of their goals.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
}

void Navigation::JoinCrowd(NavMeshAgent& a) {
    if (!_crowd || a._crowdIndex >= 0) return;
    a._joinPending = false;
    const Vector3 at = a.transform().position();
    const std::optional<Vector3> onMesh = NearestOnMesh(at, _settings.searchExtents);
    const Vector3 place = onMesh.value_or(at);
    const float pos[3] = {place.x, place.y, place.z};
    dtCrowdAgentParams params;
    const float speed = a._tuning.canMove && !a._tuning.isStopped ? a._tuning.speed : 0.0f;
    FillParams(a, speed, speed > 0, params);
    const int index = _crowd->addAgent(pos, &params);
    if (index < 0) {
        if (!a._crowdFullReported)
            Log::Error("Navigation: the crowd is full (" + std::to_string(_settings.maxAgents) + " agents); " +
                           a.gameObject().name + " waits outside it",
                       &a.gameObject());
        a._crowdFullReported = true;
        return;
    }
    a._crowdFullReported = false;
    a._crowdIndex = index;
    a._appliedSpeed = speed;
    a._appliedAvoidance = speed > 0;
    a._paramsDirty = false;
    a._frozenAt = place;
    if (onMesh) {
        a._offMeshReported = false;
        if (a._tuning.updatePosition) a.transform().SetPosition(place);
    } else if (!a._offMeshReported) {
        Log::Warning("NavMeshAgent: " + a.gameObject().name + " at " + nav_detail::Describe(at) +
                         " is not near the navigation mesh; it stands still until moved onto it",
                     &a.gameObject());
        a._offMeshReported = true;
    }
    a._lastPlaced = a.transform().position();
    if (a._hasDestination) a._searchPending = true;
}

void Navigation::LeaveCrowd(NavMeshAgent& a) {
    if (_crowd && a._crowdIndex >= 0) _crowd->removeAgent(a._crowdIndex);
    a._crowdIndex = -1;
}

bool Navigation::StandsIn(const NavMeshAvoidance& b) {
    const NavMeshAgent* agent = b.GetComponent<NavMeshAgent>();
    return !(agent && agent->isActiveAndEnabled());
}

void Navigation::JoinCrowd(NavMeshAvoidance& b) {
    if (!_crowd || b._crowdIndex >= 0 || !StandsIn(b)) return;
    const Vector3 at = b.transform().position();
    const Vector3 place = NearestOnMesh(at, _settings.searchExtents).value_or(at);
    const float pos[3] = {place.x, place.y, place.z};
    dtCrowdAgentParams p{};
    p.radius = b._radius;
    p.height = b._height;
    // The body goes where its object goes: no limit on its speed or on its change of speed.
    p.maxAcceleration = 1e4f;
    p.maxSpeed = 1e3f;
    p.collisionQueryRange = std::max(b._radius, 0.1f) * 12.0f;
    p.pathOptimizationRange = std::max(b._radius, 0.1f) * 30.0f;
    p.updateFlags = 0;
    const int index = _crowd->addAgent(pos, &p);
    if (index < 0) {
        Log::Error("Navigation: the crowd is full (" + std::to_string(_settings.maxAgents) +
                       " agents); agents will not avoid " + b.gameObject().name,
                   &b.gameObject());
        return;
    }
    b._crowdIndex = index;
    b._sizeDirty = false;
    b._hasLast = false;
    b._velocity = Vector3::zero();
}

void Navigation::LeaveCrowd(NavMeshAvoidance& b) {
    if (_crowd && b._crowdIndex >= 0) _crowd->removeAgent(b._crowdIndex);
    b._crowdIndex = -1;
}

// --- The step --------------------------------------------------------------------------------

void Navigation::Run(FrameStage) {
    // Obstacles switched since the last step: one rebuild for all of them.
    if (_rebuildRequested) Rebuild();
    const float dt = _engine.time().deltaTime;
    if (dt <= 0 || (_agents.empty() && _bodies.empty())) return;
    if (!EnsureBuilt()) return;

    for (NavMeshAvoidance* b : _bodies) {
        if (StandsIn(*b)) {
            JoinCrowd(*b);
        } else {
            LeaveCrowd(*b);
            b->_velocity = Vector3::zero();
        }
    }
    for (NavMeshAgent* a : _agents) {
        JoinCrowd(*a);
        // The object was moved from outside (placed by a pool, teleported): the agent goes too.
        if (a->_crowdIndex >= 0 && a->_tuning.updatePosition) {
            const Vector3 now = a->transform().position();
            if (Vector3::Distance(now, a->_lastPlaced) > kMoveEpsilon) {
                LeaveCrowd(*a);
                JoinCrowd(*a);
            }
        }
    }

    // Path searches; the callbacks may enable, disable or destroy agents, so walk handles (kept
    // in a buffer of the service's own, which a warm frame does not grow).
    _searching.clear();
    for (NavMeshAgent* a : _agents)
        if (a->_searchPending && a->_crowdIndex >= 0) _searching.emplace_back(a);
    for (std::size_t i = 0; i < _searching.size(); ++i) {
        const Handle<NavMeshAgent> h = _searching[i];
        if (NavMeshAgent* a = h.get()) RunBeforePathSearch(*a);
        if (NavMeshAgent* a = h.get(); a && a->_navigation == this && a->_searchPending) SearchPath(*a);
    }
    _searching.clear();  // lets go of the handles

    for (NavMeshAgent* a : _agents) PrepareMotion(*a);
    for (NavMeshAvoidance* b : _bodies) PlaceBody(*b, dt);
    _crowd->update(dt, nullptr);
    for (NavMeshAgent* a : _agents) FollowCrowd(*a, dt);
}

void Navigation::RunBeforePathSearch(NavMeshAgent& a) {
    a._beforePathSearch.InvokeGuarded("before-path-search callback", &a);
}

void Navigation::SearchPath(NavMeshAgent& a) {
    a._searchPending = false;
    if (a._crowdIndex < 0 || !a._hasDestination) return;
    const dtCrowdAgent* ag = CrowdAgent(a._crowdIndex);
    unsigned int ref = 0;
    const std::optional<Vector3> target = NearestOnMesh(a._destination, _settings.searchExtents, &ref);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING || !target) {
        a._searchFailed = true;
        _crowd->resetMoveTarget(a._crowdIndex);
        if (!target)
            Log::Warning("NavMeshAgent: destination " + nav_detail::Describe(a._destination) + " of " +
                             a.gameObject().name + " is not near the navigation mesh",
                         &a.gameObject());
        return;
    }
    a._searchFailed = false;
    const float pos[3] = {target->x, target->y, target->z};
    _crowd->requestMoveTarget(a._crowdIndex, ref, pos);
}

void Navigation::PrepareMotion(NavMeshAgent& a) {
    if (a._crowdIndex < 0) return;
    const float speed = EffectiveSpeed(a);
    const bool avoid = Avoids(a, speed);
    if (a._paramsDirty || speed != a._appliedSpeed || avoid != a._appliedAvoidance) {
        dtCrowdAgentParams params;
        FillParams(a, speed, avoid, params);
        _crowd->updateAgentParameters(a._crowdIndex, &params);
        a._appliedSpeed = speed;
        a._appliedAvoidance = avoid;
        a._paramsDirty = false;
    }
    dtCrowdAgent* ag = _crowd->getEditableAgent(a._crowdIndex);
    if (!a._tuning.canMove) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

void Navigation::PlaceBody(NavMeshAvoidance& b, float dt) {
    if (b._crowdIndex < 0) return;
    if (b._sizeDirty) {
        LeaveCrowd(b);
        JoinCrowd(b);
        if (b._crowdIndex < 0) return;
    }
    const Vector3 now = b.transform().position();
    b._velocity =
        b._hasLast ? Vector3{(now.x - b._lastPosition.x) / dt, 0, (now.z - b._lastPosition.z) / dt} : Vector3::zero();
    b._lastPosition = now;
    b._hasLast = true;
    dtCrowdAgent* ag = _crowd->getEditableAgent(b._crowdIndex);
    const float target[3] = {now.x, now.y, now.z};
    if (GroundDistance(ag->npos, target) > kBodyJump) {
        LeaveCrowd(b);
        JoinCrowd(b);
        b._hasLast = true;
        if (b._crowdIndex < 0) return;
        ag = _crowd->getEditableAgent(b._crowdIndex);
    } else {
        ag->corridor.movePosition(target, _query.get(), _crowd->getFilter(0));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    const float vel[3] = {b._velocity.x, 0, b._velocity.z};
    _crowd->requestMoveVelocity(b._crowdIndex, vel);
    dtVcopy(ag->vel, vel);
}

void Navigation::FollowCrowd(NavMeshAgent& a, float dt) {
    if (a._crowdIndex < 0) return;
    dtCrowdAgent* ag = _crowd->getEditableAgent(a._crowdIndex);
    if (!a._tuning.canMove) {
        // Frozen: undo whatever push the crowd gave it this step.
        const float at[3] = {a._frozenAt.x, a._frozenAt.y, a._frozenAt.z};
        ag->corridor.movePosition(at, _query.get(), _crowd->getFilter(0));
        dtVcopy(ag->npos, ag->corridor.getPos());
        dtVset(ag->vel, 0, 0, 0);
    } else {
        a._frozenAt = {ag->npos[0], ag->npos[1], ag->npos[2]};
    }
    if (!a._tuning.updatePosition) return;
    Transform& t = a.transform();
    t.SetPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
    a._lastPlaced = t.position();
    const Vector3 v{ag->vel[0], 0, ag->vel[2]};
    if (a._tuning.updateRotation && v.magnitude() > 0.1f)
        t.SetRotation(
            Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(v), a._tuning.angularSpeed * dt));
}

}  // namespace engine
