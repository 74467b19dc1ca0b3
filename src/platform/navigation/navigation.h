#pragma once
// Navigation: one navigation mesh per level scene, built with Recast from the enabled
// NavMeshSurface components (the walkable ground) minus the NavMeshObstacle boxes, and a Detour
// crowd that moves every enabled NavMeshAgent along its path with local avoidance of the other
// agents and of NavMeshAvoidance bodies.
//
// The mesh is built on the first navigation step that has an agent to move after a scene load,
// or on Build()/Rebuild(); it is dropped when the scene unloads. An obstacle switched on or off
// (or destroyed) afterwards asks for a rebuild; all asked for within a frame make one rebuild at
// the next navigation step. Agents move once per frame, after the components' Update hooks, by
// the frame's scaled time.

#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/navigation/detour_ptr.h"
#include "platform/navigation/navigation_settings.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace engine {

class NavMeshAgent;
class NavMeshAvoidance;

class Navigation final : public EngineService {
public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Read at each build; change them before the mesh is built or call Rebuild().
    NavigationSettings& settings() { return _settings; }
    const NavigationSettings& settings() const { return _settings; }

    // Builds the mesh from the surfaces and obstacles now in the loaded scenes, unless it is
    // already built. False (with one error line saying why) when nothing walkable results.
    bool Build();
    // Drops the mesh and builds it again at once, for surfaces that changed and obstacles moved
    // or resized. Agents keep their destinations and search their paths again.
    bool Rebuild();
    // Asks for a rebuild at the next navigation step; requests until then make one rebuild. With
    // no mesh built, a build that failed is tried again at the next step that needs the mesh.
    void RequestRebuild();
    bool isBuilt() const { return _mesh != nullptr; }
    int polygonCount() const { return _polygonCount; }

    // The mesh point nearest `point` within `maxDistance` metres; builds the mesh if needed.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance);

    void Run(FrameStage stage) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshAvoidance;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshAvoidance& body);
    void Unregister(NavMeshAvoidance& body);

    bool EnsureBuilt();
    bool BuildNow();
    void Drop();
    std::optional<Vector3> NearestOnMesh(Vector3 point, Vector3 halfExtents, unsigned int* polyRef = nullptr) const;

    void JoinCrowd(NavMeshAgent& agent);
    void LeaveCrowd(NavMeshAgent& agent);
    void JoinCrowd(NavMeshAvoidance& body);
    // False for a body on an object whose own agent is in the crowd: the agent already avoids
    // and is avoided, and a second crowd entry on the same spot would hold it back for good.
    static bool StandsIn(const NavMeshAvoidance& body);
    void LeaveCrowd(NavMeshAvoidance& body);
    void SearchPath(NavMeshAgent& agent);
    void RunBeforePathSearch(NavMeshAgent& agent);
    void PrepareMotion(NavMeshAgent& agent);
    void PlaceBody(NavMeshAvoidance& body, float deltaTime);
    void FollowCrowd(NavMeshAgent& agent, float deltaTime);
    float EffectiveSpeed(const NavMeshAgent& agent) const;
    bool Avoids(const NavMeshAgent& agent, float maxSpeed) const;
    void FillParams(const NavMeshAgent& agent, float maxSpeed, bool avoid, dtCrowdAgentParams& params) const;

    const dtCrowdAgent* CrowdAgent(int index) const;
    // Metres along the agent's corridor to its end, on the ground plane.
    float PathLength(const NavMeshAgent& agent) const;

    Engine& _engine;
    NavigationSettings _settings;
    nav_detail::NavMeshPtr _mesh;
    nav_detail::NavMeshQueryPtr _query;
    nav_detail::CrowdPtr _crowd;
    int _polygonCount = 0;
    bool _buildFailed = false;               // no further lazy attempts until Rebuild(), a request or a scene load
    bool _rebuildRequested = false;          // the built mesh is out of date; rebuilt at the next step
    std::vector<NavMeshAgent*> _agents;      // enabled agents, in the order they were enabled
    std::vector<NavMeshAvoidance*> _bodies;  // enabled avoidance bodies
    std::vector<Handle<NavMeshAgent>> _searching;  // scratch of Update
};

}  // namespace engine
