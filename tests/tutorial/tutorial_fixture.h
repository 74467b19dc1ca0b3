#pragma once
// The tutorial's small level (data/tutorial.json) played through the app's own start-up, with
// the character steered only by scripted pointer input and purchases paid on the level's panels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "factory_fixture.h"
#include "levels/game_kinds.h"
#include "platform/level/kinds.h"
#include "platform/rendering/renderer.h"
#include "shop/coin_ui.h"
#include "sources/cotton.h"
#include "tutorial/arrow.h"
#include "tutorial/tutorial.h"
#include "upgrades/purchase_panel_ui.h"

namespace tutorial_testing {

using engine::Vector3;

class TutorialTest : public factory_testing::FactoryLevelTest {
protected:
    // The app with the tutorial's level as its only level, in its menu.
    void StartTutorial() {
        StartFromFile(std::string(TEST_DATA_DIR) + "/tutorial.json");
        _tutorial = Engine().FindObjectOfType<Tutorial>(true);
        ASSERT_TRUE(_tutorial);
    }
    // Quits, starts a new engine on the same data folder and plays the level again.
    void Restart() {
        RestartEngine();
        StartTutorial();
    }

    Tutorial& TheTutorial() { return *_tutorial; }
    // The step as stored; -1 before the first advance has settled.
    int StoredStep() { return Engine().store().GetInt(Tutorial::kStepKey, -1); }
    // The step being waited for by the level's tutorial; -1 without one.
    int ReachedStep() {
        const Tutorial* tutorial = Engine().FindObjectOfType<Tutorial>(true);
        return tutorial ? tutorial->CurrentStep() : -1;
    }
    // Runs frames until the step reaches `step`; false when `seconds` pass first.
    bool AdvancesTo(int step, float seconds) {
        for (int i = 0; i <= static_cast<int>(seconds / player_testing::kFrame); ++i) {
            if (ReachedStep() >= step) return ReachedStep() == step;
            Step();
        }
        return false;
    }
    // Until the camera pass of the last advance has ended and the joystick is free again.
    void PassOver() { RunSeconds(2.6f); }

    void CarryCotton(int count) {
        auto& cotton = Levels::GameKinds(Engine()).SharedTemplate<Cotton>("Cotton");
        for (int i = 0; i < count; ++i) Carry(cotton, Resources());
        Step();
    }
    float Balance() { return Engine().store().GetFloat(CoinUI::kBalanceKey, 0); }
    void AddMoney(float amount) { Engine().store().SetFloat(CoinUI::kBalanceKey, Balance() + amount); }

    // Pays a purchase panel as a player does: with its price and one coin more in hand (the last
    // fraction of a price takes a coin it gives back), standing on it until what it unlocks is
    // there. False when that took longer than `seconds`.
    bool Buy(const engine::Handle<engine::GameObject>& panelObject, float seconds = 10) {
        const PurchasePanelUI* panel = panelObject->GetComponent<PurchasePanelUI>();
        if (!panel || panel->UnlockedTransformList.empty()) {
            ADD_FAILURE() << panelObject->name << " is no purchase panel that unlocks something";
            return false;
        }
        AddMoney(panel->Price + 1);
        const engine::GameObject* unlocked = panel->UnlockedTransformList.front().get();
        if (!WalkTo(panelObject->transform().position(), 0.3f)) return false;
        for (int i = 0; i < static_cast<int>(seconds / player_testing::kFrame) && !Live(unlocked); ++i) Step();
        return Live(unlocked);
    }

    std::vector<Arrow*> Arrows() { return Engine().FindObjectsOfType<Arrow>(); }
    static bool Shown(const Arrow& arrow) {
        for (const engine::Renderer* renderer : arrow.gameObject().GetComponentsInChildren<engine::Renderer>(true))
            if (!renderer->enabled()) return false;
        return true;
    }
    // The arrow of the last advance stands 5 units above that step's point.
    Vector3 ArrowPlace(int step) {
        return TheTutorial().StepPointList[static_cast<std::size_t>(step)]->position() + Vector3(0, 5, 0);
    }

    static bool Live(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    template <class C>
    static bool Live(const engine::Handle<C>& component) {
        return component && component->gameObject().activeInHierarchy();
    }

    // A drag of the stick held for `seconds`: how far the body moved.
    float DragDistance(float seconds) {
        Press();
        DragBy({0, 128});
        const Vector3 start = Body().position();
        RunSeconds(seconds);
        const float moved = Vector3::Distance(Body().position(), start);
        Release();
        return moved;
    }

    engine::Handle<Tutorial> _tutorial;
};

}  // namespace tutorial_testing
