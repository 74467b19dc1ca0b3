#pragma once
// Creates the character at one of the level's spawn points when the level starts and registers
// it with the game.

#include <vector>

#include "managers/player_record.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"

namespace Players {

class PlayerSpawner : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    PlayerSpawner() = default;
    // A copy has subscribers of its own (none).
    PlayerSpawner(const PlayerSpawner& other)
        : Component(other), spawnPoints(other.spawnPoints), playerTemplate(other.playerTemplate) {}

    // Told with the new character, after it is registered (the camera follow listens).
    engine::SubscriberList<Players::Player*> OnPlayerSpawnDone;
    // Placed points of the level; the last one in the list is never chosen (a single point is).
    std::vector<engine::Handle<engine::Transform>> spawnPoints;
    engine::Handle<Players::Player> playerTemplate;

    // The character made at the start; empty before.
    Players::Player* spawned() const { return _spawned.get(); }

protected:
    void Start() override;

private:
    engine::Handle<Players::Player> _spawned;
};

}  // namespace Players
