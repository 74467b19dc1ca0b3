#pragma once
// The game's first loop on a small level made from the templates: the character at the origin,
// a 3 x 3 cotton bed around (-8, 0, 0), a cloth machine at (0, 0, -8) making T-shirts from cotton
// (output pickup zone at (3, 0, -8)), the T-shirt checkout of the shop fixture at (0, 0, 4) with
// its line, cash pile and the money counter, and optionally a wall between the character and the
// bed.

#include <functional>

#include "../shop/shop_fixture.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/physics.h"
#include "production/cloth_machine.h"
#include "production/cloth_machine_manager.h"
#include "production/production_templates.h"
#include "sources/cotton.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "sources/source_templates.h"

namespace runner_testing {

using engine::Quaternion;
using engine::Vector3;

inline constexpr Vector3 kField{-8, 0, 0};
inline constexpr Vector3 kMachine{0, 0, -8};

struct LoopSetup {
    bool wall = false;  // a 1 x 8 m wall at x = -4, between the character and the bed
};

class LoopTest : public shop_testing::ShopTest {
protected:
    void StartLoop(LoopSetup setup = {}) {
        StartShop({.tune = [this, setup](Checkout&, CustomerLine&, CashStack&) {
            engine::Engine& e = Engine();
            _cotton = &SourceTemplates::MakeCotton(e);
            auto& field = SourceTemplates::MakeCottonField(e, SourceTemplates::MakeCottonPlant(e, *_cotton));
            e.Instantiate(field, kField, Quaternion::identity());
            e.Instantiate(ProductionTemplates::MakeClothMachineManager(e));
            auto& machine = ProductionTemplates::MakeClothMachine(e, "CottonMachine", {ResourceType::Cotton},
                                                                  {_shirt});
            _machine = &e.Instantiate(machine, kMachine, Quaternion::identity());
            if (setup.wall) {
                auto& wall = e.CreateObject("Wall");
                wall.transform().SetPosition({-4, 1, 0});
                wall.AddComponent<engine::BoxCollider>().size = {1, 2, 8};
                wall.AddComponent<engine::NavMeshObstacle>().size = {1, 2, 8};
            }
        }});
    }

    Cotton* _cotton = nullptr;
    engine::Handle<ClothMachine> _machine;
};

}  // namespace runner_testing
