#pragma once
// A zone that switches the game to `state` when the player touches it during play; touches in
// any other state are ignored.

#include "managers/game_states.h"
#include "platform/core/component.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/trigger_listener.h"

class SetStateWhenPlayerTouch : public engine::Component, public engine::TriggerListener {
public:
    Managers::GameStates state = Managers::GameStates::LEVELCOMPLETE;

    SetStateWhenPlayerTouch() = default;
    SetStateWhenPlayerTouch(const SetStateWhenPlayerTouch& other) : Component(other), state(other.state) {}

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
