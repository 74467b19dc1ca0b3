/*
 * Turns the enabled surfaces and obstacle boxes of the loaded scenes into a navigation mesh with a
 * Detour query and crowd on top, and answers nearest-point and path-length questions from them.
 * GatherInput collects the shapes in world space, BuildNow builds and installs mesh, query and
 * crowd as one set, and Drop discards the set. Agents and bodies hold indices into the current
 * crowd, so these are reset whenever it goes. A failed build holds off EnsureBuilt until a
 * rebuild, a request or a scene unload.
 */
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_avoidance.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"

namespace engine {
namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxStraightPath = 64;

// The eight corners in world space. Bits 0, 1 and 2 of the index pick the side on x, y and z: i =
// 5 (binary 101) gives +x, -y, +z.
std::vector<Vector3> BoxCorners(const Transform& t, Vector3 center, Vector3 size) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{center.x + ((i & 1) ? 0.5f : -0.5f) * size.x, center.y + ((i & 2) ? 0.5f : -0.5f) * size.y,
                            center.z + ((i & 4) ? 0.5f : -0.5f) * size.z};
        corners.push_back(t.TransformPoint(local));
    }
    return corners;
}

// A component with a degenerate shape is warned about and left out, so that it does not fail the
// whole build.
nav_detail::NavMeshBuildInput GatherInput(const Engine& engine) {
    nav_detail::NavMeshBuildInput input;
    for (const NavMeshSurface* s : engine.FindObjectsOfType<NavMeshSurface>()) {
        if (!s->enabled()) continue;
        const Transform& t = s->transform();
        const float top = s->center.y + 0.5f * s->size.y;
        nav_detail::WalkableFace face;
        const float hx = 0.5f * s->size.x, hz = 0.5f * s->size.z;
        face.corners = {t.TransformPoint({s->center.x - hx, top, s->center.z - hz}),
                        t.TransformPoint({s->center.x + hx, top, s->center.z - hz}),
                        t.TransformPoint({s->center.x + hx, top, s->center.z + hz}),
                        t.TransformPoint({s->center.x - hx, top, s->center.z + hz})};
        // Corners 1 and 3 are both neighbours of corner 0, so the length of this product is the
        // face's area: 40 for 10 by 4. Measured in world space, it catches a zero scale as well as
        // a zero size.
        const Vector3 n = Vector3::Cross(face.corners[1] - face.corners[0], face.corners[3] - face.corners[0]);
        if (n.magnitude() < 1e-6f) {
            Log::Warning("Navigation: NavMeshSurface on " + s->gameObject().name + " has no area (size " +
                             nav_detail::Describe(s->size) + "); skipped",
                         &s->gameObject());
            continue;
        }
        input.faces.push_back(face);
    }
    for (const NavMeshObstacle* o : engine.FindObjectsOfType<NavMeshObstacle>()) {
        if (!o->enabled()) continue;
        std::vector<Vector3> corners = BoxCorners(o->transform(), o->center, o->size);
        nav_detail::BlockedVolume volume;
        // Starts from a real corner, not from 0: corners between y = 3 and y = 5 must give 3 to 5,
        // not 0 to 5.
        volume.minY = volume.maxY = corners.front().y;
        for (Vector3 c : corners) {
            volume.minY = std::min(volume.minY, c.y);
            volume.maxY = std::max(volume.maxY, c.y);
        }
        volume.footprint = nav_detail::GroundHull(std::move(corners));
        if (volume.footprint.empty()) {
            Log::Warning("Navigation: NavMeshObstacle on " + o->gameObject().name + " covers no ground (size " +
                             nav_detail::Describe(o->size) + "); skipped",
                         &o->gameObject());
            continue;
        }
        input.obstacles.push_back(std::move(volume));
    }
    return input;
}

}  // namespace

// --- Mesh ------------------------------------------------------------------------------------

bool Navigation::Build() { return isBuilt() || BuildNow(); }

// Passes over _buildFailed, so an explicit call makes an attempt even after a failure.
bool Navigation::Rebuild() { return BuildNow(); }

void Navigation::RequestRebuild() {
    if (isBuilt())
        _rebuildRequested = true;
    else
        _buildFailed = false;  // the change may be what the failed build lacked (a cover taken away)
}

// Refusing during a load does not set _buildFailed, so a later call still gets its attempt.
bool Navigation::EnsureBuilt() {
    if (isBuilt()) return true;
    // While a scene's builder runs its objects are not awake yet; their surfaces would be missed.
    if (_buildFailed || _engine.activeScene().isLoading()) return false;
    return BuildNow();
}

// The old mesh is dropped before the new one is tried, so a failure leaves none. The new parts
// stay in locals until all are ready, so the members never hold half a set.
bool Navigation::BuildNow() {
    // Walkers keep their pace through a rebuild: a machine unlocked across the floor must not
    // halt every agent on it.
    std::vector<std::pair<NavMeshAgent*, Vector3>> pace;
    for (NavMeshAgent* a : _agents)
        if (const Vector3 v = a->velocity(); v != Vector3::zero()) pace.emplace_back(a, v);
    Drop();
    _rebuildRequested = false;
    nav_detail::NavMeshBuildInput input = GatherInput(_engine);
    if (input.faces.empty()) {
        _buildFailed = true;
        Log::Error("Navigation: no enabled NavMeshSurface in the loaded scenes; agents stand still");
        return false;
    }
    nav_detail::NavMeshBuildResult built = nav_detail::BuildNavMesh(input, _settings);
    if (!built.mesh) {
        _buildFailed = true;
        Log::Error("Navigation: the navigation mesh could not be built: " + built.error);
        return false;
    }
    nav_detail::NavMeshQueryPtr query(dtAllocNavMeshQuery());
    nav_detail::CrowdPtr crowd(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(built.mesh.get(), kQueryNodes)) || !crowd ||
        !crowd->init(_settings.maxAgents, _settings.maxAgentRadius, built.mesh.get())) {
        _buildFailed = true;
        Log::Error("Navigation: out of memory for the crowd of " + std::to_string(_settings.maxAgents) + " agents");
        return false;
    }
    // Velocity sampling of medium quality: 5 directions on 2 rings, refined twice, around 20
    // samples an agent; twice that buys little smoother dodging for twice the step cost.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    // Slot 0 is copied, changed and written back, so the fields not named here keep Detour's
    // defaults. It applies to crowd agents whose obstacleAvoidanceType is 0.
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);

    // Query and crowd point at the mesh itself; moving its owner leaves it at the same address.
    _mesh = std::move(built.mesh);
    _query = std::move(query);
    _crowd = std::move(crowd);
    _polygonCount = built.polygonCount;
    _buildFailed = false;
    for (NavMeshAvoidance* b : _bodies) JoinCrowd(*b);
    for (NavMeshAgent* a : _agents) JoinCrowd(*a);
    // An agent that got no place in the new crowd is passed over. Only the ground-plane part
    // returns: (3, 1, 4) becomes (3, 0, 4).
    for (auto& [a, v] : pace)
        if (a->_crowdIndex >= 0) dtVset(_crowd->getEditableAgent(a->_crowdIndex)->vel, v.x, 0, v.z);
    return true;
}

void Navigation::Drop() {
    for (NavMeshAgent* a : _agents) {
        a->_crowdIndex = -1;
        // The old path named polygons of the mesh being dropped, so an agent with a destination
        // must search again.
        a->_searchPending = a->_hasDestination;
    }
    for (NavMeshAvoidance* b : _bodies) b->_crowdIndex = -1;
    // Crowd and query point into the mesh, so it goes last.
    _crowd.reset();
    _query.reset();
    _mesh.reset();
    _polygonCount = 0;
}

void Navigation::OnSceneUnloading(Scene&) {
    Drop();
    _buildFailed = false;
    _rebuildRequested = false;
}

// --- Obstacles -------------------------------------------------------------------------------

// Machines unlocked and covers removed switch their obstacles at any time; the mesh follows.
void NavMeshObstacle::OnEnable() {
    if (Navigation* navigation = engine().FindService<Navigation>()) navigation->RequestRebuild();
}

void NavMeshObstacle::OnDisable() {
    if (Navigation* navigation = engine().FindService<Navigation>()) navigation->RequestRebuild();
}

std::optional<Vector3> Navigation::NearestOnMesh(Vector3 point, Vector3 halfExtents, unsigned int* polyRef) const {
    if (!_query) return std::nullopt;
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef ref = 0;
    float nearest[3] = {point.x, point.y, point.z};
    // The default filter passes over polygons that have no flag set.
    dtQueryFilter filter;
    // The search also succeeds when the box touches no polygon; only the null reference 0 tells.
    if (dtStatusFailed(_query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    if (polyRef) *polyRef = ref;
    return Vector3{nearest[0], nearest[1], nearest[2]};
}

std::optional<Vector3> Navigation::SamplePosition(Vector3 point, float maxDistance) {
    // Negated so that NaN is refused too; 0 is allowed.
    if (!(maxDistance >= 0)) {
        Log::Warning("Navigation: SamplePosition with a negative distance " + std::to_string(maxDistance));
        return std::nullopt;
    }
    if (!EnsureBuilt()) return std::nullopt;
    auto nearest = NearestOnMesh(point, {maxDistance, maxDistance, maxDistance});
    // The box reaches farther at its corners than the distance asked for: with 2 m, a point up to
    // about 3.46 m away can be found and must be refused.
    if (!nearest || Vector3::Distance(*nearest, point) > maxDistance) return std::nullopt;
    return nearest;
}

float Navigation::PathLength(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = CrowdAgent(a._crowdIndex);
    // Infinity, since 0 would read as having arrived.
    if (!ag) return std::numeric_limits<float>::infinity();
    const dtPathCorridor& corridor = ag->corridor;
    const float* target = corridor.getTarget();
    float corners[kMaxStraightPath * 3];
    unsigned char flags[kMaxStraightPath];
    int count = 0;
    if (corridor.getPathCount() == 0 ||
        dtStatusFailed(_query->findStraightPath(ag->npos, target, corridor.getPath(), corridor.getPathCount(), corners,
                                                flags, nullptr, &count, kMaxStraightPath)) ||
        count == 0)
        return dtVdist2D(ag->npos, target);
    // Corner 0 is the start as Detour clamps it to the path's first polygon, so this term is
    // usually about 0. With corners (0, 0), (3, 0) and (3, 4) on the ground the sum is 0 + 3 + 4 =
    // 7; height differences do not count.
    float length = dtVdist2D(ag->npos, corners);
    for (int i = 1; i < count; ++i) length += dtVdist2D(&corners[(i - 1) * 3], &corners[i * 3]);
    // A path longer than the corner buffer: the rest is at least the straight line.
    if (!(flags[count - 1] & DT_STRAIGHTPATH_END)) length += dtVdist2D(&corners[(count - 1) * 3], target);
    return length;
}

}  // namespace engine
