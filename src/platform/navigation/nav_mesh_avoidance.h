#pragma once
// A body that agents steer around although it is not a navigation agent itself (the player's
// character): while enabled it stands in the crowd at its object's position, moved there each
// navigation step with the velocity its object showed since the last step, and never walks.
// On an object that is an agent itself (an enabled NavMeshAgent) it adds nothing: the agent's
// own place in the crowd does the avoiding, and the body stands in only while the agent is off.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Navigation;

class NavMeshAvoidance : public Component {
public:
    NavMeshAvoidance() = default;
    // A copy takes the size, not the place in the crowd.
    NavMeshAvoidance(const NavMeshAvoidance& other)
        : Component(other), _radius(other._radius), _height(other._height) {}
    NavMeshAvoidance& operator=(const NavMeshAvoidance&) = delete;

    float radius() const { return _radius; }  // metres, > 0
    void SetRadius(float metres);
    float height() const { return _height; }  // metres, > 0
    void SetHeight(float metres);
    // Metres per second on the ground plane, as measured over the last navigation step; zero
    // while it stands aside for its object's agent.
    Vector3 velocity() const { return _velocity; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    float _radius = 0.5f;
    float _height = 2.0f;
    bool _sizeDirty = false;
    Navigation* _navigation = nullptr;  // set while enabled
    int _crowdIndex = -1;
    bool _hasLast = false;
    Vector3 _lastPosition;
    Vector3 _velocity;
};

}  // namespace engine
