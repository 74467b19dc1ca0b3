#pragma once
// A second way to follow the character: from the character that PlayerSpawner creates, the
// position catches up per axis at `smoothness` per second; it stops for good on GAMEOVER.

#include "managers/game_states.h"
#include "managers/player_record.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/level/kinds_fwd.h"

namespace Players {

class CameraFollow : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    float smoothness = 3;                   // share of the remaining way per second
    engine::Vector3 offset;                 // subtracted from the target's position
    bool X = true, Y = true, Z = true;      // the axes that follow
    float axisX = 0, axisY = 0, axisZ = 0;  // the goal position of the current frame

    void StartFollow(Players::Player* player);
    void StopFollow();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool _canFollow = false;
    engine::Handle<engine::GameObject> _target;
    engine::HeldSubscription _spawnSubscription;
    engine::HeldSubscription _stateSubscription;
};

}  // namespace Players
