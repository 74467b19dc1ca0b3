#pragma once
// A level with the character at the origin, the money counter, a purchase panel at (0, 0, 4)
// (its zone spans z 3 .. 5) that unlocks "Machine" at (6, 0, 6) and replaces "LockedZone" and
// itself, and the level's Saver listing those three. The balance is set before the level starts.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "factory_fixture.h"
#include "levels/game_kinds.h"
#include "platform/core/files.h"
#include "shop/coin_ui.h"
#include "upgrades/purchase_panel_ui.h"
#include "upgrades/saver.h"
#include "upgrades/upgrades_templates.h"

namespace unlock_testing {

using engine::Handle;
using engine::Quaternion;
using engine::Vector3;

inline constexpr Vector3 kPanel{0, 0, 4};

// What the data folder holds on disk: file name to contents.
class UnlockTest : public factory_testing::FactoryLevelTest {
protected:
    void StartUnlocks(float balance, std::function<void(PurchasePanelUI&)> tune = nullptr) {
        Engine().store().SetFloat(CoinUI::kBalanceKey, balance);
        Build(tune);
    }
    // Quits, starts a new engine on the same data folder and plays the level again.
    void Restart(std::function<void(PurchasePanelUI&)> tune = nullptr) {
        RestartEngine();
        Build(tune);
    }
    void Build(std::function<void(PurchasePanelUI&)> tune) {
        StartFactory([this, tune](engine::Engine& e) {
            e.Instantiate(Levels::GameKinds(e).SharedTemplate("CoinUI"));
            engine::GameObject& machine = e.CreateObject("Machine");
            machine.transform().SetPosition({6, 0, 6});
            machine.SetActive(false);
            engine::GameObject& locked = e.CreateObject("LockedZone");
            PurchasePanelUI& panel =
                e.Instantiate(UpgradesTemplates::MakePurchasePanel(e), kPanel, Quaternion::identity());
            panel.Price = 100;
            panel.PaymentMultiplier = 50;
            panel.UnlockedTransformList = {&machine};
            panel.LockedTransformList = {&locked, &panel.gameObject()};
            if (tune) tune(panel);
            Saver& saver = e.Instantiate(UpgradesTemplates::MakeSaver(e));
            saver.ObjectsToSave = {&machine, &locked, &panel.gameObject()};
            _panel = panel;
            _machine = machine;
            _locked = locked;
        });
    }

    float Balance() { return Engine().store().GetFloat(CoinUI::kBalanceKey, -1); }
    bool OnPanel() { return WalkTo(kPanel, 0.3f); }
    bool OffPanel() { return WalkTo({0, 0, 0}, 0.3f); }
    std::string SaveFile() { return engine::Files::ReadAllText(DataPath() + "/Save.json").value_or("<none>"); }

    Handle<PurchasePanelUI> _panel;
    Handle<engine::GameObject> _machine;
    Handle<engine::GameObject> _locked;
};

}  // namespace unlock_testing
