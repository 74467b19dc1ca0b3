/*
 * Steers a runner through the engine's character controller. Each frame handles the pointer first
 * and moves last, so a swipe acts in the same frame. A press records the pointer, the camera
 * parent's position and the runner's x as origins, a hold turns the travel since then into
 * _deltaPos, and Move applies it while the game state allows.
 */
#include "player/player_movement.h"

#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/level/kinds.h"

namespace Players {

void PlayerMovement::Start() {
    _cam = engine::Camera::main();
    _camParent = _cam ? _cam->transform().parent() : nullptr;
    _characterController = GetComponent<engine::CharacterController>();
}

void PlayerMovement::OnEnable() {
    _stateSubscription = Managers::GameManager::OnGameStateChange.Subscribe(
        [this](Managers::GameStates state) { _canMove = state == Managers::GameStates::GAME; });
}

void PlayerMovement::OnDisable() { _stateSubscription.Reset(); }

void PlayerMovement::Update() {
    const engine::Input& input = engine().input();
    if (input.GetMouseButtonDown(0)) MouseDown();
    if (input.GetMouseButton(0)) MouseHold();
    if (input.GetMouseButtonUp(0)) _mouseDown = false;
    Move();
}

engine::Vector3 PlayerMovement::PointerInWorld() const {
    if (!_cam) return {};
    const engine::Vector2 pointer = engine().input().mousePosition();
    return _cam->ScreenToWorldPoint({pointer.x, pointer.y, 1});
}

void PlayerMovement::MouseDown() {
    _mouseDown = true;
    _startPos = PointerInWorld();
    _starCamPosX = _camParent ? _camParent->position() : engine::Vector3::zero();
    _PositionX = transform().position().x;
}

void PlayerMovement::MouseHold() {
    _currentPos = PointerInWorld();
    const engine::Vector3 camParent = _camParent ? _camParent->position() : engine::Vector3::zero();
    // The camera parent's own travel since the press is added back, so its movement does not count
    // as a swipe. Press at x 0, pointer now at 0.5, parent unmoved: _deltaPos.x is -0.5, and with
    // horizontalSpeed 2 Move aims at _PositionX + 1.
    _deltaPos = _startPos + camParent - _starCamPosX - _currentPos;
}

void PlayerMovement::Move() {
    _targetPosX = _PositionX - _deltaPos.x * horizontalSpeed;
    if (!_canMove || !_characterController) return;
    const float dt = engine().time().deltaTime;
    _characterController->Move(transform().forward() * forwartSpeed * dt);
    if (_mouseDown) {
        _targetPosX = engine::Mathf::Clamp(_targetPosX, -border, border);
        // Closes a share of the remaining gap per frame: at dt 0.02 the share is 0.3.
        _characterController->Move({(_targetPosX - transform().position().x) * dt * 15, 0, 0});
    }
}

void PlayerMovement::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<PlayerMovement>("PlayerMovement")
        .Field("forwartSpeed", &PlayerMovement::forwartSpeed)
        .Field("horizontalSpeed", &PlayerMovement::horizontalSpeed)
        .Field("border", &PlayerMovement::border, engine::level::Range{0, 10000});
}

}  // namespace Players
