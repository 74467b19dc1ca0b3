#pragma once
// A platform that turns the runner's path by a quarter turn: the first time a body with a
// PlayerMovement touches it, the runner stops, the platform leaves its parent and takes objToTurn
// along while it turns by +90 degrees of yaw (turnLeft) or -90 (turnRight) over 0.9 s; then the
// runner gets its speeds back and the platform hangs under objToTurn. Later touches do nothing.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/trigger_listener.h"
#include "player/player_movement.h"

class TurnPlatform : public engine::Component, public engine::TriggerListener {
public:
    engine::Handle<engine::GameObject> objToTurn;  // carried along while the platform turns
    bool turnLeft = false;
    bool turnRight = false;                                  // used when turnLeft is false
    engine::Handle<Players::PlayerMovement> playerMovement;  // remembered at the touch

    TurnPlatform() = default;
    TurnPlatform(const TurnPlatform& other)
        : Component(other), objToTurn(other.objToTurn), turnLeft(other.turnLeft), turnRight(other.turnRight) {}

    // The platform's world yaw in degrees, within (-180, 180].
    float GetRotation() const;
    bool Used() const { return _used; }

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static constexpr float kTurnTime = 0.9f;  // seconds

    float _speed = 0;            // the runner's forward speed at the touch
    float _horizontalSpeed = 0;  // its sideways speed at the touch
    float _startRosY = 0;        // degrees
    float _lastRosY = 0;         // degrees: the yaw to turn to
    bool _used = false;
};
