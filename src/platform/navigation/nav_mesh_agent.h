#pragma once
// An object that walks on the navigation mesh: it is asked for a destination, its path is
// searched and followed by the navigation crowd (with local avoidance of other agents), and the
// object's transform follows the crowd agent (its height from the mesh).
//
// Destinations are ground-plane points (height 0 on a flat level); the search for the mesh
// around them is NavigationSettings::searchExtents. An agent whose object is switched off (or
// whose component is disabled) leaves the crowd and forgets its path; switched on again, it
// rejoins at the next navigation step where its object stands then (a pool may place it after
// switching it on).

#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/subscriber_list.h"

namespace engine {

class Navigation;

enum class NavMeshPathStatus {
    PathComplete,  // the path ends at the destination
    PathPartial,   // the destination cannot be reached; the path ends at the nearest point that can
    PathInvalid,   // no path: none asked for, or no mesh near the agent or its destination
};

class NavMeshAgent : public Component {
public:
    // Within this distance of the end of its path an agent has arrived even with a stopping
    // distance of 0 (the crowd slows agents down as they close in, so they never quite touch it).
    static constexpr float kArrivalTolerance = 0.05f;  // metres

    NavMeshAgent() = default;
    // A copy takes the tuning and the flags, never the path, the place in the crowd or the
    // callbacks (those belong to the original's components).
    NavMeshAgent(const NavMeshAgent& other) : Component(other), _tuning(other._tuning) {}
    // An agent destroyed by one of its callbacks takes the rest of them with it.
    ~NavMeshAgent() override { _beforePathSearch.Clear(); }
    NavMeshAgent& operator=(const NavMeshAgent&) = delete;

    // --- Destination and path ----------------------------------------------------------------
    // Asks for a path to `target`. The search is made at the next navigation step, right after
    // the before-path-search callbacks; until then pathPending() is true. A target within 1 mm
    // of the destination already held is ignored, so calling this every frame is cheap. While
    // the agent is disabled the call is ignored, with one warning after each disable.
    void SetDestination(Vector3 target);
    // The destination last asked for, as given; the agent's position when it holds none.
    Vector3 destination() const;
    bool hasDestination() const { return _hasDestination; }
    // Forgets the destination and the path; the agent brakes to a stop.
    void ResetPath();
    // Puts the agent on the mesh point nearest `position` at once, at rest; a destination it
    // holds is searched again from there. False when the agent is disabled (nothing moves) or
    // no mesh is near (the object moves there all the same and the agent stands still).
    // Moving the object's transform from outside has the same effect at the next step.
    bool Warp(Vector3 position);

    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Metres along the path to its end; 0 once within kArrivalTolerance of it; infinity while
    // the path is pending or when there is none.
    float remainingDistance() const;
    // The path is known and its end is within stoppingDistance(): not pathPending() and
    // remainingDistance() <= stoppingDistance(). False without a path.
    bool reachedDestination() const;
    // Metres per second on the ground plane; zero while the agent is not in the crowd.
    Vector3 velocity() const;
    // In the crowd on the mesh; right after the agent is switched on, whether it stands near
    // the mesh where it will join the crowd.
    bool isOnNavMesh() const;

    // --- Movement flags ----------------------------------------------------------------------
    // Stopped: the agent brakes (by its acceleration) and stands, keeping its path; cleared, it
    // walks on along that path.
    bool isStopped() const { return _tuning.isStopped; }
    void SetIsStopped(bool stopped);
    // Not allowed to move: the agent stands frozen where it is, at once, with zero velocity and
    // its path kept; allowed again, it walks on.
    bool canMove() const { return _tuning.canMove; }
    void SetCanMove(bool canMove);

    // --- Tuning (may change at any time; takes effect at the next step) ------------------------
    float speed() const { return _tuning.speed; }  // top speed, metres per second, >= 0
    void SetSpeed(float metresPerSecond);
    float acceleration() const { return _tuning.acceleration; }  // metres per second squared, >= 0
    void SetAcceleration(float metresPerSecondSquared);
    float angularSpeed() const { return _tuning.angularSpeed; }  // turn of the object, degrees per second, >= 0
    void SetAngularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return _tuning.stoppingDistance; }  // metres, >= 0
    void SetStoppingDistance(float metres);
    float radius() const {
        return _tuning.radius;
    }  // metres, > 0; for avoidance only (the mesh keeps NavigationSettings::agentRadius)
    void SetRadius(float metres);
    float height() const { return _tuning.height; }  // metres, > 0
    void SetHeight(float metres);
    // Whether the object's position and heading follow the crowd agent.
    bool updatePosition() const { return _tuning.updatePosition; }
    void SetUpdatePosition(bool follow) { _tuning.updatePosition = follow; }
    bool updateRotation() const { return _tuning.updateRotation; }
    void SetUpdateRotation(bool follow) { _tuning.updateRotation = follow; }

    // --- Before-path-search callbacks --------------------------------------------------------
    // Run in the order added right before each path search (after a new destination, a warp,
    // a rejoin or a rebuild); they may change the destination, and the search takes the latest.
    // An exception from one is logged and the others still run. Each runs until its token goes;
    // a copy of the agent starts without them.
    Subscription AddBeforePathSearch(std::function<void()> callback);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    struct Tuning {
        float speed = 3.5f;
        float acceleration = 8.0f;
        float angularSpeed = 120.0f;
        float stoppingDistance = 0.0f;
        float radius = 0.5f;
        float height = 2.0f;
        bool updatePosition = true;
        bool updateRotation = true;
        bool isStopped = false;
        bool canMove = true;
    };

    float Checked(const char* field, float value, float minimum) const;
    void Changed() { _paramsDirty = true; }

    Tuning _tuning;
    Navigation* _navigation = nullptr;  // set while enabled
    int _crowdIndex = -1;               // place in the crowd, -1 outside it
    bool _hasDestination = false;
    Vector3 _destination;
    bool _searchPending = false;  // a destination waits for its search at the next step
    bool _searchFailed = false;   // the last search found no mesh near the agent or the destination
    bool _paramsDirty = true;
    bool _crowdFullReported = false;
    bool _offMeshReported = false;
    bool _disabledUseReported = false;  // SetDestination while disabled was reported since the last disable
    bool _joinPending = false;          // enabled since the last navigation step, not in the crowd yet
    float _appliedSpeed = -1;           // the top speed the crowd uses now (0 while stopped or arrived)
    bool _appliedAvoidance = false;     // whether the crowd steers it round others now
    Vector3 _lastPlaced;                // where the object was last put by the crowd
    Vector3 _frozenAt;                  // where the agent stands while it may not move
    SubscriberList<> _beforePathSearch;
};

}  // namespace engine
