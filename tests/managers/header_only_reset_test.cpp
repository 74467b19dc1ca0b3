// This program links no source file of the game subsystems: the class-wide fields below reach it
// through their headers alone, and still reset with every fresh engine.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "managers/scenes/level_manager.h"
#include "managers/stores/player_setting_store.h"

using Managers::LevelManager;
using Players::Stores::PlayerSettingStore;
using Players::Stores::SettingType;

namespace {

class HeaderOnlyResetTest : public testing_support::EngineTest {};

TEST_F(HeaderOnlyResetTest, AFreshEngineResetsFieldsKnownOnlyFromTheirHeaders) {
    int told = 0;
    const engine::Subscription token = PlayerSettingStore::OnSettingChange.Subscribe([&](SettingType) { ++told; });
    LevelManager::CanLoad = false;
    RestartEngine();
    EXPECT_EQ(PlayerSettingStore::OnSettingChange.Count(), 0u);
    EXPECT_FALSE(token.active());
    PlayerSettingStore::OnSettingChange.Invoke(SettingType::IsSoundEnabled);
    EXPECT_EQ(told, 0) << "the subscriber did not survive the fresh engine";
    EXPECT_TRUE(LevelManager::CanLoad);
}

}  // namespace
