#pragma once
// Slides its object backward along its own facing at _speed while the game is in GAME.

#include "platform/core/component.h"
#include "platform/level/kinds_fwd.h"

class PlatformMovement : public engine::Component {
public:
    PlatformMovement() = default;
    PlatformMovement(const PlatformMovement& other) : Component(other), _speed(other._speed) {}

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void Update() override;

private:
    float _speed = 5;  // world units per second
};
