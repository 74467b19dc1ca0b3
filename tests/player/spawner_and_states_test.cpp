/*
 * Checks two parts of the character in small levels: how spawners place it, and how the animator's
 * states drive what it shows. The spawner test builds its objects in the level's setup callback,
 * then inspects the results once the level has started. The state tests change an animator flag or
 * the clothing stack, advance some frames, and read back the tool's visibility or the stack's
 * spacing.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/animation/animator.h"
#include "player/player_spawner.h"
#include "player_fixture.h"

using engine::Vector3;

namespace {

class SpawnerTest : public player_testing::PlayerLevelTest {};

TEST_F(SpawnerTest, TheSpawnerNeverPicksTheLastOfItsPointsAndRegistersTheCharacter) {
    std::vector<Players::Player*> told;
    std::vector<engine::Subscription> subscriptions;
    StartLevel({.withCharacter = false, .extra = [&told, &subscriptions](engine::Engine& e) {
                    auto& spawnerTemplate = Levels::GameKinds(e).MakeTemplate("PlayerSpawner");
                    // Both permitted points must turn up for the set below to match, so one
                    // spawner would not do. Each gets points at x = 0, 10 and 20; 20 must stay
                    // unused.
                    for (int n = 0; n < 12; ++n) {
                        auto& spawner = *e.Instantiate(spawnerTemplate).GetComponent<Players::PlayerSpawner>();
                        for (int p = 0; p < 3; ++p) {
                            auto& point = e.CreateObject("Spawn" + std::to_string(p));
                            point.transform().SetPosition({10.0f * p, 0, 0});
                            spawner.spawnPoints.emplace_back(point.transform());
                        }
                        // Subscribed during setup, ahead of the spawns, and stored outside the
                        // callback so the subscriptions outlive it.
                        subscriptions.push_back(
                            spawner.OnPlayerSpawnDone.Subscribe([&told](Players::Player* p) { told.push_back(p); }));
                    }
                }});
    std::set<float> used;
    for (auto* spawner : Engine().FindObjectsOfType<Players::PlayerSpawner>()) {
        ASSERT_NE(spawner->spawned(), nullptr);
        used.insert(spawner->spawned()->transform().position().x);
        EXPECT_EQ(spawner->spawnPoints.size(), 2u);  // the chosen point is used up
    }
    EXPECT_EQ(used, (std::set<float>{0, 10}));
    ASSERT_EQ(told.size(), 12u);
    // Twelve characters register in turn, so the game holds the one announced last.
    EXPECT_EQ(Game().player.get(), told.back());
    EXPECT_EQ(told.back()->transform().rotation(), engine::Quaternion::identity());
}

class StateBehaviourTest : public player_testing::PlayerLevelTest {};

TEST_F(StateBehaviourTest, HarvestingStatesShowTheirTool) {
    StartLevel();
    struct Case {
        const char* flag;
        engine::Handle<engine::GameObject> Players::PlayerController::*tool;
    };
    for (const Case& c : {Case{"Harvesting", &Players::PlayerController::Scythe},
                          Case{"Cropping", &Players::PlayerController::Scissors},
                          Case{"Mining", &Players::PlayerController::Pickaxe}}) {
        SCOPED_TRACE(c.flag);
        // The member pointer selects one of the controller's tool handles, and the outer star
        // dereferences that handle.
        engine::GameObject& tool = *(Controller().*c.tool);
        EXPECT_FALSE(tool.activeSelf());
        Controller().Animator->SetBool(c.flag, true);
        Step();
        EXPECT_TRUE(tool.activeSelf());
        Controller().Animator->SetBool(c.flag, false);
        Step();
        EXPECT_FALSE(tool.activeSelf());
    }
}

TEST_F(StateBehaviourTest, TheClothingStackShowsWhileItHoldsSomething) {
    StartLevel();
    Clothes().ToggleStacks(false);  // as after leaving a stacking state
    // Half a second lets the spacing shrink to 0, so the later rise can only come from the added
    // shirt.
    RunSeconds(0.5f);
    ASSERT_EQ(Clothes().Spacing, 0);
    auto& go = Engine().CreateObject("Tshirt");
    go.AddComponent<engine::BoxCollider>().isTrigger = true;
    auto& shirt = go.AddComponent<Clothing>();
    ASSERT_TRUE(Clothes().TryAdd(&shirt));
    Step(2);
    EXPECT_TRUE(Controller().Animator->GetBool("Stacking"));
    EXPECT_TRUE(Controller().Animator->GetCurrentAnimatorStateInfo(0).IsName("StackIdle"));
    RunSeconds(0.5f);
    EXPECT_EQ(Clothes().Spacing, Clothes().DefaultSpacing());
    // This was the only item, so the stack is now empty and the flag must drop.
    Clothes().Deliver(&shirt);
    Step(2);
    EXPECT_FALSE(Controller().Animator->GetBool("Stacking"));
    RunSeconds(0.5f);
    EXPECT_EQ(Clothes().Spacing, 0);
}

}  // namespace
