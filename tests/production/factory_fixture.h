#pragma once
// A level of the small app with the character, walkable ground and whatever a test adds from the
// production and shop templates; the character is steered only by scripted pointer input (press,
// drag towards a point, release), as a player steers it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/math.h"
#include "platform/haptics/haptics.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "player_fixture.h"
#include "production/clothing.h"
#include "stacks/stack_item.h"

namespace factory_testing {

using engine::Vector2;
using engine::Vector3;

class FactoryLevelTest : public player_testing::PlayerLevelTest {
protected:
    // Starts the level with the character at the origin and `build` adding the test's objects
    // (the templates are made inside it, in the level's engine), and enters play.
    void StartFactory(std::function<void(engine::Engine&)> build) {
        StartLevel({.extra = [build](engine::Engine& e) {
            e.CreateObject("Ground").AddComponent<engine::NavMeshSurface>().size = {60, 0, 60};
            build(e);
        }});
        EnterGame();
    }

    // Horizontal distance of the character's body from `point`.
    float DistanceTo(Vector3 point) {
        const Vector3 at = Body().position();
        return Vector2(at.x - point.x, at.z - point.z).magnitude();
    }

    // Presses, drags towards `point` (steering each frame) until the body is within `within`
    // units of it, and releases there. False when it was not reached in `seconds`.
    bool WalkTo(Vector3 point, float within = 0.2f, float seconds = 10) {
        Press();
        bool reached = false;
        for (int i = 0; i < static_cast<int>(seconds / player_testing::kFrame); ++i) {
            if (DistanceTo(point) <= within) {
                reached = true;
                break;
            }
            const Vector3 at = Body().position();
            const Vector2 direction = Vector2(point.x - at.x, point.z - at.z).normalized();
            Engine().input().PointerMove(player_testing::kTouch + direction * 128.0f);
            Step();
        }
        Release();
        return reached;
    }

    // A pooled copy of `itemTemplate` onto the character's stack, settled.
    template <class Item, class Stack>
    Item& Carry(Item& itemTemplate, Stack& stack) {
        Item* item = Pooling::PoolShortcuts::Retrieve(&itemTemplate, itemTemplate.gameObject().name,
                                                      Body().position() + Vector3(0, 1, 0));
        EXPECT_TRUE(stack.TryAdd(item));
        return *item;
    }
    // Until the stacks' jumps have settled (0.75 s).
    void Settle() { RunSeconds(0.8f); }

    static int Light() { return engine::Haptics::Count(engine::HapticKind::LightImpact); }
    static int Medium() { return engine::Haptics::Count(engine::HapticKind::MediumImpact); }
};

}  // namespace factory_testing
