#pragma once
// The shipped first level (levels/level-1.json) played through the app's own start-up, by pointer
// input only: the start control tapped, the character dragged to fields, machines, checkouts, cash
// piles and purchase panels. A test may give the player a balance before the game starts, as a
// returning player's data folder would.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/app_scenes.h"
#include "production/cloth_machine.h"
#include "production/cloth_machine_output.h"
#include "props/set_state_when_player_touch.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "sources/cotton_plant.h"
#include "sources/sheep.h"
#include "touch.h"
#include "tutorial_fixture.h"
#include "upgrades/purchase_panel_ui.h"

namespace tutorial_testing {

class LevelOneTest : public TutorialTest {
protected:
    // The app with the shipped level of that name as its only level, in its menu; `balance`
    // stored first when given.
    void StartShipped(const std::string& level, float balance = -1) {
        if (balance >= 0) Engine().store().SetFloat(CoinUI::kBalanceKey, balance);
        StartFromFile(std::string(LEVELS_DIR) + "/" + level + ".json");
    }
    void StartLevelOne(float balance = -1) {
        StartShipped("level-1", balance);
        _tutorial = Engine().FindObjectOfType<Tutorial>(true);
        ASSERT_TRUE(_tutorial);
    }
    // Quits, starts a new engine on the same data folder and opens level 1 again.
    void Restart() {
        RestartEngine();
        StartLevelOne();
    }
    void TapStart() { ASSERT_TRUE(testing_support::TapButton(Engine(), Levels::StartButtonName)); }

    // The level's object of that name, switched on or off.
    engine::GameObject& Object(std::string_view name) {
        engine::GameObject* found = nullptr;
        const auto search = [&](auto& self, engine::Transform& t) -> void {
            if (t.gameObject().name == name) found = &t.gameObject();
            for (engine::Transform* child : t.children())
                if (!found) self(self, *child);
        };
        for (engine::Transform* root : Engine().activeScene().roots())
            if (!found) search(search, *root);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool LiveNamed(std::string_view name) { return Object(name).activeInHierarchy(); }
    PurchasePanelUI& Panel(std::string_view name) { return *Object(name).GetComponent<PurchasePanelUI>(); }

    // Walks among the live sources of `field` (plants, or sheep as they wander) until the
    // character carries `count` resources. False when `seconds` pass first.
    template <class Source>
    bool HarvestFrom(const engine::GameObject& field, int count, float seconds = 60) {
        for (float spent = 0; spent < seconds;) {
            if (Resources().Count() >= count) return true;
            std::vector<Source*> sources;
            // Plants and sheep come from pools and need not be the field's children: those near it.
            for (Source* source : Engine().FindObjectsOfType<Source>())
                if (engine::Vector3::Distance(source->transform().position(), field.transform().position()) < 8)
                    sources.push_back(source);
            if (sources.empty()) {
                ADD_FAILURE() << "no live source on " << field.name;
                return false;
            }
            for (Source* source : sources) {
                if (Resources().Count() >= count) return true;
                WalkTo(source->transform().position(), 0.4f, 4);
                RunSeconds(0.6f);
                spent += 1.5f;
            }
        }
        ADD_FAILURE() << "carried " << Resources().Count() << " of " << count << " after " << seconds << " s on "
                      << field.name << ", at " << Body().position();
        return false;
    }
    // Stands next to the machine's input piles until it has taken everything carried.
    bool Feed(const ClothMachine& machine, float seconds = 20) {
        if (!WalkTo(machine.transform().position(), 0.5f)) return false;
        for (int i = 0; i < static_cast<int>(seconds / player_testing::kFrame) && Resources().Count() > 0; ++i) Step();
        return Resources().Count() == 0;
    }
    // Picks up from the machine's output `index` until `count` clothes are carried.
    bool PickUp(const ClothMachine& machine, std::size_t index, int count, float seconds = 20) {
        if (!WalkTo(machine.StackOutputList[index].Output->transform().position(), 0.3f)) return false;
        for (int i = 0; i < static_cast<int>(seconds / player_testing::kFrame) && Clothes().Count() < count; ++i)
            Step();
        return Clothes().Count() >= count;
    }
    // Stands at the checkout's counter until nothing of its kind is carried, then waits until the
    // customers have bought everything on the counter.
    bool Sell(const Checkout& checkout, float seconds = 40) {
        if (!WalkTo(checkout.transform().position() + engine::Vector3(0, 0, -1.5f), 0.3f)) return false;
        for (int i = 0; i < static_cast<int>(seconds / player_testing::kFrame) &&
                        (Clothes().Count() > 0 || !checkout.ClothList.empty());
             ++i)
            Step();
        return Clothes().Count() == 0 && checkout.ClothList.empty();
    }
    // Stands on the cash pile until it is empty and the coins have landed.
    bool Collect(const CashStack& pile, float seconds = 30) {
        // The pile's corner is at its position; its bills lie up to a metre further along +x and +z.
        if (!WalkTo(pile.transform().position() + engine::Vector3(0.3f, 0, 0.35f), 0.3f)) return false;
        for (int i = 0; i < static_cast<int>(seconds / player_testing::kFrame) && !pile.CashList.empty(); ++i) Step();
        RunSeconds(1.5f);
        return pile.CashList.empty();
    }
    // Stands on a purchase panel until what it unlocks first is live.
    bool BuyOn(std::string_view panelName, float seconds = 15) {
        PurchasePanelUI& panel = Panel(panelName);
        if (panel.UnlockedTransformList.empty()) return false;
        const engine::GameObject* unlocked = panel.UnlockedTransformList.front().get();
        if (!WalkTo(panel.transform().position(), 0.3f)) {
            ADD_FAILURE() << "did not reach " << panelName << " from " << Body().position();
            return false;
        }
        for (int i = 0; i < static_cast<int>(seconds / player_testing::kFrame) && !Live(unlocked); ++i) Step();
        RunSeconds(0.6f);  // the grow of what it unlocks
        if (!Live(unlocked))
            ADD_FAILURE() << panelName << " still asks " << panel.CurrentPrice() << " with a balance of " << Balance();
        return Live(unlocked);
    }
    // Steps aside, off every zone, and waits out the camera pass of an advance.
    void Rest() { PassOver(); }
};

}  // namespace tutorial_testing
