/*
 * Puts one character at a randomly picked spawn point on start, hands it to the GameManager if
 * there is one, then tells OnPlayerSpawnDone. Without spawn points or a template it logs an error
 * and spawns nothing.
 */
#include "player/player_spawner.h"

#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/level/kinds.h"

namespace Players {

void PlayerSpawner::Start() {
    if (spawnPoints.empty() || !playerTemplate) {
        engine::Log::Error(gameObject().name + ": PlayerSpawner needs spawn points and a player template",
                           &gameObject());
        return;
    }
    // The upper end is exclusive and one short, so the last point is never picked.
    const int index = engine::Random::Range(0, static_cast<int>(spawnPoints.size()) - 1);
    // Copied before the erase below, since a reference into the list would no longer mean this
    // point.
    const engine::Handle<engine::Transform> point = spawnPoints[static_cast<std::size_t>(index)];
    spawnPoints.erase(spawnPoints.begin() + index);
    const engine::Vector3 position = point ? point->position() : engine::Vector3::zero();
    Player& player = engine().Instantiate(*playerTemplate, position, engine::Quaternion::identity());
    _spawned = player;
    // Set before the event, so that listeners already find the character in the GameManager.
    if (Managers::GameManager::Instance) Managers::GameManager::Instance->player = player;
    OnPlayerSpawnDone.Invoke(&player);
}

void PlayerSpawner::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<PlayerSpawner>("PlayerSpawner")
        .Field("spawnPoints", &PlayerSpawner::spawnPoints)
        .Field("playerTemplate", &PlayerSpawner::playerTemplate);
}

}  // namespace Players
