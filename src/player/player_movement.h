#pragma once
// A forward runner steered by sideways swipes, on the engine's character controller: it runs
// along its forward axis while the game is in GAME, and a swipe shifts it sideways, within
// -border .. border, by the pointer's travel in the world at depth 1 in front of the camera.

#include "managers/game_states.h"
#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/character_controller.h"

namespace Players {

class PlayerMovement : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    float forwartSpeed = 12;    // metres per second
    float horizontalSpeed = 2;  // sideways metres per metre of swipe
    float border = 3;           // lateral limit, world x

    float ForwartSpeed() const { return forwartSpeed; }
    float HorizontalSpeed() const { return horizontalSpeed; }

    void MouseUp() { _mouseDown = false; }
    void Stop() { _canMove = false; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void MouseDown();
    void MouseHold();
    void Move();
    engine::Vector3 PointerInWorld() const;

    engine::Handle<engine::CharacterController> _characterController;
    bool _canMove = false;
    bool _mouseDown = false;
    engine::Vector3 _startPos;
    float _targetPosX = 0;
    engine::Vector3 _starCamPosX;
    engine::Handle<engine::Transform> _camParent;
    float _PositionX = 0;
    engine::Vector3 _currentPos;
    engine::Vector3 _deltaPos;
    engine::Handle<engine::Camera> _cam;
    engine::HeldSubscription _stateSubscription;
};

}  // namespace Players
