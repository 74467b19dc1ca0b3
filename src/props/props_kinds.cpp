/*
 * Registers three prop components for level files, and templates for two of them. Each template is
 * the same trigger box plus one component that gives it its behaviour; PlatformMovement is
 * registered as a component only.
 */
#include "props/props_kinds.h"

#include "platform/level/kinds.h"
#include "platform/physics/collider.h"
#include "props/platform_movement.h"
#include "props/set_state_when_player_touch.h"
#include "props/turn_platform.h"

namespace Props {

namespace {
// The centre at half the height makes the box stand on the root's origin, from 0 to 1.
engine::BoxCollider& Zone(engine::GameObject& root) {
    auto& zone = root.AddComponent<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 1, 2};
    zone.center = {0, 0.5f, 0};
    return zone;
}
}  // namespace

void RegisterKinds(engine::level::Kinds& kinds) {
    TurnPlatform::RegisterKind(kinds);
    PlatformMovement::RegisterKind(kinds);
    SetStateWhenPlayerTouch::RegisterKind(kinds);
    kinds.Template("TurnPlatform", "a 2 x 2 m platform that turns the runner's path by a quarter turn once",
                   [](engine::Engine&, engine::GameObject& root) {
                       Zone(root);
                       root.AddComponent<TurnPlatform>();
                   });
    // The template sets no target state, so a copy starts with the component's own default.
    kinds.Template("StateZone", "a 2 x 2 m zone that switches the game to its state when the player touches it",
                   [](engine::Engine&, engine::GameObject& root) {
                       Zone(root);
                       root.AddComponent<SetStateWhenPlayerTouch>();
                   });
}

}  // namespace Props
