#pragma once
// The game's first loop on a small level made from the registered kinds: the character at the origin,
// a 3 x 3 cotton bed around (-8, 0, 0), a cloth machine "CottonMachine" at (0, 0, -8) making T-shirts from cotton
// (output pickup zone at (3, 0, -8)), the T-shirt checkout of the shop fixture at (0, 0, 4) with
// its line, cash pile and the money counter, and optionally a wall or a purchase panel between the
// character and the bed, a second cotton machine at (8, 0, -9) and a trashcan at (-5, 0, -6).

#include <functional>

#include "../shop/shop_fixture.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/physics.h"
#include "production/cloth_machine.h"
#include "production/cloth_machine_manager.h"
#include "sources/cotton.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "sources/wool.h"
#include "upgrades/purchase_panel_ui.h"

namespace runner_testing {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

inline constexpr Vector3 kField{-8, 0, 0};
inline constexpr Vector3 kMachine{0, 0, -8};

inline constexpr Vector3 kPanel{-4, 0, 0};
inline constexpr Vector3 kSecondMachine{8, 0, -9};
inline constexpr Vector3 kTrashcan{-5, 0, -6};

struct LoopSetup {
    bool wall = false;           // a 1 x 8 m wall at x = -4, between the character and the bed
    float panelPrice = -1;       // 0 or more: a 2 x 2 m purchase panel at kPanel with that price
    float balance = 0;           // the balance when play starts
    bool secondMachine = false;  // a second machine making T-shirts from cotton at kSecondMachine
    bool trashcan = false;       // a trashcan at kTrashcan
};

class LoopTest : public shop_testing::ShopTest {
protected:
    void StartLoop(LoopSetup setup = {}) {
        StartShop({.tune = [this, setup](Checkout&, CustomerLine&, CashStack&) {
            engine::Engine& e = Engine();
            engine::level::Kinds& kinds = Levels::GameKinds(e);
            _cotton = &kinds.SharedTemplate<Cotton>("Cotton");
            _wool = &kinds.SharedTemplate<Wool>("Wool");
            e.Instantiate(kinds.MakeTemplate("CottonField"), kField, Quaternion::identity());
            e.Instantiate(kinds.MakeTemplate("ClothMachineManager"));
            GameObject& machine = e.Instantiate(kinds.MakeTemplate("ClothMachine"), kMachine, Quaternion::identity());
            machine.name = "CottonMachine";
            _machine = machine.GetComponent<ClothMachine>();
            if (setup.secondMachine)
                _secondMachine =
                    e.Instantiate(kinds.MakeTemplate("ClothMachine"), kSecondMachine, Quaternion::identity())
                        .GetComponent<ClothMachine>();
            if (setup.panelPrice >= 0) {
                auto& panel = *kinds.MakeTemplate("PurchasePanel").GetComponent<PurchasePanelUI>();
                panel.Price = setup.panelPrice;
                _panel = e.Instantiate(panel, kPanel, Quaternion::identity()).GetComponent<PurchasePanelUI>();
            }
            if (setup.trashcan) e.Instantiate(kinds.MakeTemplate("Trashcan"), kTrashcan, Quaternion::identity());
            e.store().SetFloat("TotalCoin", setup.balance);
            if (setup.wall) {
                auto& wall = e.CreateObject("Wall");
                wall.transform().SetPosition({-4, 1, 0});
                wall.AddComponent<engine::BoxCollider>().size = {1, 2, 8};
                wall.AddComponent<engine::NavMeshObstacle>().size = {1, 2, 8};
            }
        }});
    }

    Cotton* _cotton = nullptr;
    Wool* _wool = nullptr;
    engine::Handle<ClothMachine> _machine;
    engine::Handle<ClothMachine> _secondMachine;
    engine::Handle<PurchasePanelUI> _panel;
};

}  // namespace runner_testing
