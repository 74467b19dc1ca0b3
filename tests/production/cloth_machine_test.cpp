// Cloth machines on small levels made from the registered kinds: takes from the character's stack, the
// production cycle, the pickup zones, the upgrade hand-over and the manager's choice.

#include "production/cloth_machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "factory_fixture.h"
#include "foundation/pooling/pool_manager.h"
#include "levels/game_kinds.h"
#include "platform/level/kinds.h"
#include "production/cloth_machine_manager.h"
#include "production/cloth_machine_output.h"
#include "production/item_visibility.h"
#include "sources/cotton.h"
#include "sources/iron.h"
#include "sources/wool.h"

using engine::Handle;
using engine::Quaternion;
using engine::Vector3;
using ClothType = Clothing::ClothType;

namespace {

class ClothMachineTest : public factory_testing::FactoryLevelTest {
protected:
    struct Templates {
        Wool* wool = nullptr;
        Cotton* cotton = nullptr;
        Iron* iron = nullptr;
        Clothing* shirt = nullptr;
    };

    // The shared item templates, the manager, and `machines` placed by the test.
    void StartMachines(std::function<void(engine::Engine&, Templates&)> machines) {
        StartFactory([this, machines](engine::Engine& e) {
            engine::level::Kinds& kinds = Levels::GameKinds(e);
            _templates.wool = &kinds.SharedTemplate<Wool>("Wool");
            _templates.cotton = &kinds.SharedTemplate<Cotton>("Cotton");
            _templates.iron = &kinds.SharedTemplate<Iron>("Iron");
            _templates.shirt = &kinds.SharedTemplate<Clothing>("Tshirt");
            e.Instantiate(kinds.MakeTemplate("ClothMachineManager"));
            machines(e, _templates);
        });
    }
    // A new template of a machine kind: "ClothMachine" (cotton to T-shirts) or
    // "DoubleClothMachine" (cotton and wool to T-shirts and pullovers).
    static ClothMachine& Machine(engine::Engine& e, const char* kind) {
        return *Levels::GameKinds(e).MakeTemplate(kind).GetComponent<ClothMachine>();
    }
    ClothMachine& Place(engine::Engine& e, ClothMachine& machineTemplate, Vector3 at) {
        return e.Instantiate(machineTemplate, at, Quaternion::identity());
    }

    // A loose item from its pool put straight onto a pile (the machine's state, not the player's).
    template <class Item>
    Item& OntoPile(Item& itemTemplate, ClothMachine::StackInput& input) {
        Item* item = Pooling::PoolShortcuts::Retrieve(&itemTemplate, Item::kPoolName, Vector3(20, 0, 20));
        input.StackItemList.emplace_back(item);
        return *item;
    }
    template <class Item>
    static bool InPool(Item* item) {
        auto found = Pooling::PoolManager<Item>::FindPool(Item::kPoolName);
        return found && found->PoolQueue.Contains(item) && !item->gameObject().activeSelf();
    }

    std::vector<StackItem*> Carried() {
        std::vector<StackItem*> items;
        for (const auto& h : Resources().Stack.StackItemList) items.push_back(h.get());
        return items;
    }

    Templates _templates;
};

TEST_F(ClothMachineTest, TakesTheMatchingItemFromTheMiddleOfTheStackAfterTheVisitWaitAndKeepsTheTakeTimer) {
    Handle<ClothMachine> machine;
    StartMachines([&](engine::Engine& e, Templates&) {
        // With an iron input as well, the cotton taken stays on its pile.
        auto& tmpl = Machine(e, "DoubleClothMachine");
        tmpl.StackInputList[1].InputType = ResourceType::Iron;
        tmpl.ResourceTakeDelay = 1.0f;
        machine = Place(e, tmpl, {0, 0, 6});
    });
    StackItem& woolBottom = Carry<StackItem>(*_templates.wool, Resources());
    StackItem& cotton = Carry<StackItem>(*_templates.cotton, Resources());
    StackItem& woolTop = Carry<StackItem>(*_templates.wool, Resources());
    StackItem& cottonTop = Carry<StackItem>(*_templates.cotton, Resources());
    Settle();
    const int hapticsBefore = Light();

    // The zone's edge is z = 4.5; the body (radius 0.4) touches it from z = 4.1 on.
    ASSERT_TRUE(WalkTo({0, 0, 4.3f}, 0.1f));
    RunSeconds(1.4f);  // 0.75 s of wait, then the 1 s take interval is still running
    EXPECT_EQ(Resources().Count(), 4);
    RunSeconds(0.5f);
    ASSERT_EQ(Carried(), (std::vector<StackItem*>{&woolBottom, &woolTop, &cottonTop}));
    ASSERT_EQ(machine->StackInputList[0].StackItemList.size(), 1u);
    EXPECT_EQ(machine->StackInputList[0].StackItemList[0].get(), &cotton);
    EXPECT_EQ(Light(), hapticsBefore + 1);

    // About 0.6 s of the next interval have run; out and back in, the wait starts over while the
    // interval goes on from there.
    RunSeconds(0.5f);
    ASSERT_TRUE(WalkTo({0, 0, 2}));
    ASSERT_TRUE(WalkTo({0, 0, 4.3f}, 0.1f));
    RunSeconds(0.6f);
    EXPECT_EQ(Resources().Count(), 3) << "the visit wait restarts on re-entry";
    RunSeconds(0.8f);
    EXPECT_EQ(Carried(), (std::vector<StackItem*>{&woolBottom, &woolTop})) << "the take interval is kept";
}

TEST_F(ClothMachineTest, ProductionWaitsForEveryInputAndAFullOutputStillConsumes) {
    Handle<ClothMachine> machine;
    StartMachines([&](engine::Engine& e, Templates&) {
        auto& tmpl = Machine(e, "DoubleClothMachine");
        tmpl.ClothCreateDelay = 1.0f;
        tmpl.StackOutputLimit = 1;
        machine = Place(e, tmpl, {10, 0, 10});
    });
    auto& cottonIn = machine->StackInputList[0];
    auto& woolIn = machine->StackInputList[1];
    auto& out = machine->StackOutputList[0];
    for (int i = 0; i < 3; ++i) OntoPile(*_templates.cotton, cottonIn);
    RunSeconds(3);
    EXPECT_EQ(cottonIn.StackItemList.size(), 3u) << "nothing is made while the wool pile is empty";
    EXPECT_TRUE(out.ClothList.empty());
    // The pile stands in a column above its base.
    const Vector3 base = cottonIn.StackPoint->position();
    EXPECT_EQ(cottonIn.StackItemList[2]->transform().position(),
              base + Vector3(0, 2 * machine->StackHeightModifier, 0));

    auto* firstCotton = static_cast<Cotton*>(cottonIn.StackItemList[0].get());
    Wool& wool = OntoPile(*_templates.wool, woolIn);
    Step();  // the cycle starts in the first frame with every pile holding an item
    EXPECT_EQ(cottonIn.StackItemList.size(), 2u);
    EXPECT_TRUE(woolIn.StackItemList.empty());
    // The inputs fly in for half the cycle and vanish; the clothing flies out for the other half.
    RunSeconds(0.55f);
    EXPECT_TRUE(InPool(firstCotton));
    EXPECT_TRUE(InPool(&wool));
    RunSeconds(0.35f);
    EXPECT_TRUE(out.ClothList.empty()) << "the clothing is still flying out";
    RunSeconds(0.15f);
    ASSERT_EQ(out.ClothList.size(), 1u);
    EXPECT_EQ(out.ClothList[0]->Type, ClothType::Tshirt);

    // With the output full, the next cycle still eats one of each input.
    OntoPile(*_templates.wool, woolIn);
    RunSeconds(1.2f);
    EXPECT_EQ(cottonIn.StackItemList.size(), 1u);
    EXPECT_TRUE(woolIn.StackItemList.empty());
    EXPECT_EQ(out.ClothList.size(), 1u);
}

TEST_F(ClothMachineTest, ThePickupZoneHandsTheTopItemsToTheCharacterUpToItsLimit) {
    Handle<ClothMachine> machine;
    StartMachines([&](engine::Engine& e, Templates&) { machine = Place(e, Machine(e, "ClothMachine"), {0, 0, 8}); });
    Clothes().StackLimit = 2;
    auto& pile = machine->StackOutputList[0].ClothList;
    std::vector<Clothing*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(Pooling::PoolShortcuts::Retrieve(_templates.shirt, "Tshirt", Vector3(20, 0, 20)));
        pile.emplace_back(made.back());
    }
    ASSERT_EQ(machine->StackOutputList[0].Output->StackOutput, &machine->StackOutputList[0]);
    ASSERT_TRUE(WalkTo(machine->StackOutputList[0].Output->transform().position()));
    RunSeconds(1.0f);
    ASSERT_EQ(Clothes().Count(), 2);
    EXPECT_EQ(Clothes().Stack.StackItemList[0].get(), made[2]) << "the top item first";
    EXPECT_EQ(Clothes().Stack.StackItemList[1].get(), made[1]);
    ASSERT_EQ(pile.size(), 1u);
    EXPECT_EQ(pile[0].get(), made[0]);
}

TEST_F(ClothMachineTest, AnUpgradeHandsThePilesOverByIndexAndTheItemsShowAgainLater) {
    Handle<ClothMachine> small, big;
    StartMachines([&](engine::Engine& e, Templates&) {
        small = Place(e, Machine(e, "ClothMachine"), {10, 0, 0});
        auto& bigTemplate = Machine(e, "DoubleClothMachine");
        bigTemplate.StackInputList[0].InputType = ResourceType::Wool;
        bigTemplate.StackInputList[1].InputType = ResourceType::Cotton;
        big = Place(e, bigTemplate, {10, 0, 10});
    });
    std::vector<StackItem*> cotton;
    for (int i = 0; i < 3; ++i) cotton.push_back(&OntoPile(*_templates.cotton, small->StackInputList[0]));
    Clothing* shirt = Pooling::PoolShortcuts::Retrieve(_templates.shirt, "Tshirt", Vector3(20, 0, 20));
    small->StackOutputList[0].ClothList.emplace_back(shirt);
    // The replacement's cotton input stays empty, so it makes nothing meanwhile.
    small->UpgradeMachine(*big);
    EXPECT_TRUE(small->StackInputList[0].StackItemList.empty());
    EXPECT_TRUE(small->StackOutputList[0].ClothList.empty());
    // Input 0 to input 0 although the replacement's input 0 takes wool: by index, not by type.
    ASSERT_EQ(big->StackInputList[0].StackItemList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(big->StackInputList[0].StackItemList[i].get(), cotton[i]);
        EXPECT_TRUE(ItemVisibility::IsHidden(*cotton[i]));
        EXPECT_TRUE(cotton[i]->gameObject().activeSelf()) << "hidden, not given back";
    }
    ASSERT_EQ(big->StackOutputList[0].ClothList.size(), 1u);
    EXPECT_TRUE(ItemVisibility::IsHidden(*shirt));
    RunSeconds(1.3f);
    EXPECT_TRUE(ItemVisibility::IsHidden(*cotton[0]));
    RunSeconds(0.3f);
    for (StackItem* item : cotton) EXPECT_FALSE(ItemVisibility::IsHidden(*item));
    EXPECT_FALSE(ItemVisibility::IsHidden(*shirt));
    EXPECT_EQ(cotton[2]->transform().position(),
              big->StackInputList[0].StackPoint->position() + Vector3(0, 2 * big->StackHeightModifier, 0));
}

TEST_F(ClothMachineTest, TheManagerNamesTheEnabledMachineWithTheEmptiestPileOfTheType) {
    Handle<ClothMachine> first, second, idle;
    StartMachines([&](engine::Engine& e, Templates&) {
        auto& tmpl = Machine(e, "ClothMachine");
        tmpl.StackInputList[0].InputType = ResourceType::Iron;
        tmpl.ClothCreateDelay = 1000;  // nothing is consumed during the test
        first = Place(e, tmpl, {10, 0, 0});
        second = Place(e, tmpl, {10, 0, 10});
        idle = Place(e, tmpl, {-10, 0, 10});
    });
    ClothMachineManager& manager = *ClothMachineManager::Instance;
    idle->gameObject().SetActive(false);
    EXPECT_EQ(manager.ClothMachineList.size(), 2u) << "a switched-off machine is not listed";
    EXPECT_EQ(manager.GetAvailableClothMachineOfType(ResourceType::Cotton), nullptr);

    struct Case {
        int firstPile, secondPile, idlePile;
        ClothMachine* expected;
    };
    const Case cases[] = {
        {3, 3, 0, first.get()},  // a tie goes to the machine enabled first
        {3, 1, 0, second.get()},
        {0, 0, 0, first.get()},
    };
    for (const Case& c : cases) {
        for (auto [machine, n] :
             {std::pair{first.get(), c.firstPile}, {second.get(), c.secondPile}, {idle.get(), c.idlePile}}) {
            auto& pile = machine->StackInputList[0].StackItemList;
            pile.clear();
            for (int i = 0; i < n; ++i) OntoPile(*_templates.iron, machine->StackInputList[0]);
        }
        EXPECT_EQ(manager.GetAvailableClothMachineOfType(ResourceType::Iron), c.expected)
            << c.firstPile << " / " << c.secondPile;
    }
    EXPECT_TRUE(CacheDictionaryShortcuts::GetCache<ClothMachine>(*first->TriggerCollider) == first.get());
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<ClothMachine>(*idle->TriggerCollider), nullptr);
}

}  // namespace
