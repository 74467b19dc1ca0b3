/*
 * Moves the object against its forward direction each frame, and leaves it still in other game
 * states or when there is no game manager.
 */
#include "props/platform_movement.h"

#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/level/kinds.h"

void PlatformMovement::Update() {
    const auto& game = Managers::GameManager::Instance;
    if (!game || game->GameState() != Managers::GameStates::GAME) return;
    engine::Transform& t = transform();
    // Scaled by frame time: at speed 5, a frame of 0.02 s moves it 0.1 units.
    t.SetPosition(t.position() - t.forward() * (_speed * engine().time().deltaTime));
}

void PlatformMovement::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<PlatformMovement>("PlatformMovement").Field("_speed", &PlatformMovement::_speed);
}
