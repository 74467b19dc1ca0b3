/*
 * Eases an object toward a character, starting when the spawner announces one or StartFollow is
 * called directly. OnEnable and OnDisable hold the two subscriptions, and LateUpdate moves only
 * while the target exists and _canFollow is set.
 */
#include "player/camera_follow.h"

#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/level/kinds.h"
#include "player/player_spawner.h"

namespace Players {

void CameraFollow::OnEnable() {
    if (auto* spawner = engine().FindObjectOfType<PlayerSpawner>())
        _spawnSubscription = spawner->OnPlayerSpawnDone.Subscribe([this](Player* p) { StartFollow(p); });
    _stateSubscription = Managers::GameManager::OnGameStateChange.Subscribe([this](Managers::GameStates state) {
        if (state == Managers::GameStates::GAMEOVER) _canFollow = false;
    });
}

void CameraFollow::OnDisable() {
    _spawnSubscription.Reset();
    _stateSubscription.Reset();
}

void CameraFollow::StartFollow(Player* player) {
    if (!player) return;
    _canFollow = true;
    _target = player->gameObject();
    // The first placement is a jump on all three axes, whatever X, Y and Z say.
    transform().SetPosition(_target->transform().position() - offset);
}

void CameraFollow::StopFollow() { _canFollow = false; }

void CameraFollow::LateUpdate() {
    if (!_target || !_canFollow) return;
    const engine::Vector3 goal = _target->transform().position() - offset;
    const engine::Vector3 current = transform().position();
    // A switched-off axis takes its current value as the goal, so the Lerp leaves it unchanged.
    axisX = X ? goal.x : current.x;
    axisY = Y ? goal.y : current.y;
    axisZ = Z ? goal.z : current.z;
    // A 0.02 s frame at smoothness 3 covers 0.06 of the remaining way; the clamp keeps a long
    // frame from overshooting.
    const float share = engine::Mathf::Clamp01(engine().time().deltaTime * smoothness);
    transform().SetPosition(engine::Vector3::Lerp(current, {axisX, axisY, axisZ}, share));
}

void CameraFollow::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<CameraFollow>("CameraFollow")
        .Field("smoothness", &CameraFollow::smoothness)
        .Field("offset", &CameraFollow::offset)
        .Field("X", &CameraFollow::X)
        .Field("Y", &CameraFollow::Y)
        .Field("Z", &CameraFollow::Z);
}

}  // namespace Players
