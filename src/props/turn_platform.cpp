/*
 * Stops a runner on first contact, turns the platform together with an attached object, and hands
 * the speeds back when the tween ends. OnTriggerEnter does the setup and its completion callback
 * undoes it, with the saved speeds kept in the component in between.
 */
#include "props/turn_platform.h"

#include "platform/level/kinds.h"
#include "platform/physics/collider.h"
#include "platform/tween/shortcuts.h"

using engine::Handle;

float TurnPlatform::GetRotation() const {
    float yaw = transform().eulerAngles().y;
    // Brings a yaw above 180 into the negative half: 270 becomes -90, while 180 stays 180.
    if (yaw > 180) yaw -= 360;
    return yaw;
}

void TurnPlatform::OnTriggerEnter(engine::Collider& other) {
    if (_used) return;
    Players::PlayerMovement* movement = other.GetComponentInParent<Players::PlayerMovement>();
    if (!movement) return;
    playerMovement = movement;
    _speed = movement->forwartSpeed;
    _horizontalSpeed = movement->horizontalSpeed;
    movement->forwartSpeed = 0;
    movement->horizontalSpeed = 0;

    _startRosY = GetRotation();
    if (turnLeft)
        _lastRosY = _startRosY + 90;
    else if (turnRight)
        _lastRosY = _startRosY - 90;

    // The platform leaves its parent before it adopts objToTurn, so objToTurn may have been that
    // parent without forming a loop. The callback swaps the roles in the same careful order:
    // objToTurn is released first, then becomes the parent.
    transform().SetParent(nullptr, true);
    if (engine::GameObject* carried = objToTurn.get()) carried->transform().SetParent(&transform(), true);

    engine::DORotate(transform(), {0, _lastRosY, 0}, kTurnTime).OnComplete([self = Handle<TurnPlatform>(this)] {
        if (!self) return;
        if (Players::PlayerMovement* runner = self->playerMovement.get()) {
            runner->forwartSpeed = self->_speed;
            runner->horizontalSpeed = self->_horizontalSpeed;
        }
        if (engine::GameObject* carried = self->objToTurn.get()) {
            carried->transform().SetParent(nullptr, true);
            self->transform().SetParent(&carried->transform(), true);
        }
    });
    _used = true;
}

void TurnPlatform::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<TurnPlatform>("TurnPlatform")
        .Field("objToTurn", &TurnPlatform::objToTurn)
        .Field("turnLeft", &TurnPlatform::turnLeft)
        .Field("turnRight", &TurnPlatform::turnRight);
}
