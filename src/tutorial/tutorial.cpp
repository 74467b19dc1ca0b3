/*
 * Plays the onboarding as a state machine: Update hands the current step to RunStep, which tests
 * the step's condition, makes its changes and calls NextStep. NextStep holds the advance back by a
 * timer, then places an arrow, starts a camera pass and raises the step number. The pass closes
 * that timer gate and reopens it at its end, so steps cannot overtake the camera. Reveals run as
 * delayed calls on handles, and the stored step number follows the one in memory only when they
 * are done.
 */
#include "tutorial/tutorial.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/timing/delay_invoker.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/key_value_store.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"
#include "platform/tween/shortcuts.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "production/cloth_machine.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "sources/iron_field.h"
#include "sources/sheep_field.h"
#include "stacks/cloth_stack_controller.h"
#include "stacks/stack_controller.h"
#include "tutorial/arrow.h"

using engine::GameObject;
using engine::Handle;
using engine::Vector3;

namespace {

// A null component counts as inactive, so a step waiting for an object that was not set keeps
// waiting instead of failing.
bool ActiveInLevel(const engine::Component* component) {
    return component && component->gameObject().activeInHierarchy();
}
bool ActiveInLevel(const GameObject* go) { return go && go->activeInHierarchy(); }

void SwitchOn(GameObject* go) {
    if (go) go->SetActive(true);
}

// From scale 0 to `scale`; a grow or shrink of the same object under way is replaced.
void Grow(GameObject* go, Vector3 scale, float duration) {
    if (!go) return;
    engine::Transform& t = go->transform();
    // A shrink still running would work against the new tween, and its completion would switch the
    // object off again.
    engine::Tweens::Kill(t);
    t.SetLocalScale(Vector3::zero());
    engine::DOScale(t, scale, duration);
}

// To scale 0, then switched off and given `restored` as its scale, ready to be switched on again.
void Shrink(GameObject* go, float duration, std::optional<Vector3> restored = std::nullopt) {
    if (!go) return;
    engine::Transform& t = go->transform();
    engine::Tweens::Kill(t);
    // The object may be destroyed while the tween runs, so the completion holds a handle and tests
    // it. Without `restored` the object stays at scale 0 and would be invisible if it were simply
    // switched on again.
    engine::DOScale(t, 0.0f, duration).OnComplete([handle = Handle<GameObject>(go), restored] {
        if (!handle) return;
        handle->SetActive(false);
        if (restored) handle->transform().SetLocalScale(*restored);
    });
}

Vector3 ScaleOf(const engine::Component* component) {
    return component ? component->transform().localScale() : Vector3::one();
}
Vector3 ScaleOf(const GameObject* go) { return go ? go->transform().localScale() : Vector3::one(); }

}  // namespace

// Members left out of this list start from their defaults: step 0, no arrows, no subscription of
// its own until Awake. A new editor field has to be added here by hand, or copies silently lose
// it.
Tutorial::Tutorial(const Tutorial& other)
    : Component(other),
      StepPointList(other.StepPointList),
      LockedUIList(other.LockedUIList),
      CottonField(other.CottonField),
      CottonFieldUnlockZone(other.CottonFieldUnlockZone),
      CottonFieldWorkerZone(other.CottonFieldWorkerZone),
      ClothMachine1UnlockZone(other.ClothMachine1UnlockZone),
      ClothMachine1(other.ClothMachine1),
      ClothMachine1_2_1(other.ClothMachine1_2_1),
      TShirtCheckout(other.TShirtCheckout),
      PullOverCheckout(other.PullOverCheckout),
      RobesCheckout(other.RobesCheckout),
      JacketCheckout(other.JacketCheckout),
      PullOverCheckoutLockedZone(other.PullOverCheckoutLockedZone),
      RobesCheckoutLockedZone(other.RobesCheckoutLockedZone),
      JacketCheckoutLockedZone(other.JacketCheckoutLockedZone),
      SheepFieldUnlockZone(other.SheepFieldUnlockZone),
      SheepField(other.SheepField),
      ClothMachine1_2(other.ClothMachine1_2),
      ClothMachineLockedZone(other.ClothMachineLockedZone),
      ClothMachine2UnlockZone(other.ClothMachine2UnlockZone),
      IronFieldLockedZone(other.IronFieldLockedZone),
      IronFieldUnlockZone(other.IronFieldUnlockZone),
      IronField(other.IronField),
      ClothMachine2(other.ClothMachine2),
      ClothMachine2_2(other.ClothMachine2_2),
      ClothMachine2Parent(other.ClothMachine2Parent),
      ClothMachine2_2Parent(other.ClothMachine2_2Parent),
      Trashcan(other.Trashcan),
      ArrowTemplate(other.ArrowTemplate) {}

void Tutorial::Awake() {
    _currentStep = engine().store().GetInt(kStepKey, 0);
    if (_currentStep < 0) {
        engine::Log::Warning("Tutorial: stored " + std::string(kStepKey) + " " + std::to_string(_currentStep) +
                             " is below 0; starting at step 0");
        _currentStep = 0;
    }
    // The stored step counts as settled, so quitting before the first advance writes the same
    // number back.
    _settledStep = _currentStep;
    if (_currentStep < kStepCount && StepPointList.size() < static_cast<std::size_t>(kStepCount))
        engine::Log::Warning("Tutorial: " + gameObject().name + ".StepPointList has " +
                             std::to_string(StepPointList.size()) + " points for " + std::to_string(kStepCount) +
                             " steps; a step without one advances without arrow and camera pass");
    // Read before this component starts any tween. Grow sets the scale to zero first, so a later
    // reading could return 0 or a size halfway through, and the machine would then grow to that.
    _machine1Scale = ScaleOf(ClothMachine1.get());
    _machine1UpgradeScale = ScaleOf(ClothMachine1_2.get());
    _machine2Scale = ScaleOf(ClothMachine2Parent.get());
    _machine2UpgradeScale = ScaleOf(ClothMachine2_2Parent.get());
    _levelLeave = Managers::GameManager::OnLevelLeave.Subscribe([self = engine::Handle<Tutorial>(this)] {
        if (!self) return;
        // The flag makes StoreStep refuse from here on. Otherwise a store still waiting from the
        // last advance, or the one at quitting, would write the deleted key back and the next
        // visit would not start at step 0.
        self->_levelLeft = true;
        self->engine().store().DeleteKey(kStepKey);
    });
}

// Takes the settled step, not the current one: quitting one second after the advance from 8 to 9
// stores 8, and step 8 makes its reveals again at the next start.
void Tutorial::OnApplicationQuit() { StoreStep(_settledStep); }

void Tutorial::StoreStep(std::int32_t step) {
    if (_levelLeft) return;
    // The maximum keeps the stored step from going back when a delayed call arrives with an older
    // number.
    _settledStep = std::max(_settledStep, step);
    engine().store().SetInt(kStepKey, _settledStep);
}

void Tutorial::Update() {
    const auto& game = Managers::GameManager::Instance;
    if (!game || game->GameState() != Managers::GameStates::GAME) return;
    // A stored number of 12 or more also ends here, so a finished tutorial stays finished after a
    // restart.
    if (_currentStep >= kStepCount || _levelLeft) return;
    RunStep(_currentStep);
}

float Tutorial::Balance() const { return engine().store().GetFloat(CoinUI::kBalanceKey, 0); }

void Tutorial::AfterReveal(std::function<void()> action) {
    DelayInvoker::DODelay(kRevealDelay, *this, std::move(action));
}

// Timeline: the swap starts 1 s after the call and its tweens end at 1.5 s, a quarter of a second
// before the step is stored. Handles are captured because either object may be gone by then; a
// missing one is skipped and the other still animates.
void Tutorial::SwapMachines(GameObject* grown, Vector3 grownScale, GameObject* shrunk, Vector3 shrunkScale) {
    AfterReveal([grown = Handle<GameObject>(grown), grownScale, shrunk = Handle<GameObject>(shrunk), shrunkScale] {
        if (grown) {
            grown->SetActive(true);
            Grow(grown.get(), grownScale, kAnimationTime);
        }
        Shrink(shrunk.get(), kAnimationTime, shrunkScale);
    });
}

void Tutorial::OpenCheckout(GameObject* cover, Checkout* checkout) {
    // The checkout is turned into its game object now, so that the delayed call can hold a handle
    // and not a bare pointer. The checkout is switched on as the cover begins to shrink, not after
    // it.
    GameObject* checkoutObject = checkout ? &checkout->gameObject() : nullptr;
    AfterReveal([cover = Handle<GameObject>(cover), checkoutObject = Handle<GameObject>(checkoutObject)] {
        Shrink(cover.get(), kAnimationTime);
        SwitchOn(checkoutObject.get());
    });
}

// NextStep does not report whether it advanced, so whatever stands before or after it in a case
// also runs on the frames spent waiting. Actions added here must therefore bear repetition.
void Tutorial::RunStep(int step) {
    // Instance is used without a test because Update has just made one; another caller would have
    // to do the same.
    const Players::Player* player = Managers::GameManager::Instance->player.get();
    switch (step) {
        case 0:
            // Has no condition: delay 0 against a timer of 0 advances on the first frame in play,
            // which shows the first point.
            NextStep(0, true);
            return;
        case 1:
            if (!ActiveInLevel(CottonField.get())) return;
            // This recovery value holds until step 3 puts back the RecoverDelay of the plant
            // template.
            CottonField->UpdatePlantsRecovery(30);
            NextStep(0, true);
            return;
        case 2:
            if (!player || !player->ResourceStackController || player->ResourceStackController->Count() < 5) return;
            SwitchOn(ClothMachine1UnlockZone.get());
            NextStep(0, true);
            return;
        case 3:
            if (!ActiveInLevel(ClothMachine1.get())) return;
            if (CottonField && CottonField->CottonPlantTemplate)
                CottonField->UpdatePlantsRecovery(CottonField->CottonPlantTemplate->RecoverDelay);
            // A quicker machine fills the output that step 4 waits for; step 5 sets the delay to
            // 1.
            ClothMachine1->ClothCreateDelay = 0.25f;
            NextStep(0.5f, true);
            return;
        case 4:
            // The test for an empty list must come first, since front() on an empty vector is
            // undefined. Only the first output stack is counted.
            if (!ClothMachine1 || ClothMachine1->StackOutputList.empty() ||
                ClothMachine1->StackOutputList.front().ClothList.size() < 5)
                return;
            NextStep(0.2f, true);
            return;
        case 5:
            if (!player || !player->ClothStackController || player->ClothStackController->Count() < 5) return;
            if (ClothMachine1) ClothMachine1->ClothCreateDelay = 1;
            if (TShirtCheckout) {
                // With collecting off, the cash stays in the pile until it reaches the five
                // entries that step 6 asks for.
                if (TShirtCheckout->CashStack) TShirtCheckout->CashStack->Collectable = false;
                TShirtCheckout->SellAllAtOnce = true;
            }
            NextStep(0.5f, true);
            return;
        case 6: {
            CashStack* pile = TShirtCheckout ? TShirtCheckout->CashStack.get() : nullptr;
            if (!pile || pile->CashList.size() < 5) return;
            // Repeated frames queue several of these calls, which does no harm as each sets the
            // same value. The pile is both the target of the delay and a handle, so its loss is
            // tolerated.
            DelayInvoker::DODelay(0.5f, *pile, [pile = Handle<CashStack>(pile)] {
                if (pile) pile->Collectable = true;
            });
            NextStep(0.25f, true);
            return;
        }
        case 7: {
            CashStack* pile = TShirtCheckout ? TShirtCheckout->CashStack.get() : nullptr;
            // Step 6 has seen at least five entries here, so in the normal run an empty pile means
            // that the player has collected it.
            if (!pile || !pile->CashList.empty()) return;
            TShirtCheckout->SellAllAtOnce = false;
            for (GameObject* go :
                 {SheepFieldUnlockZone.get(), CottonFieldUnlockZone.get(), CottonFieldWorkerZone.get(), Trashcan.get()})
                SwitchOn(go);
            NextStep(1, false);
            // Each waiting frame starts the growth again from zero, so the markers reach full size
            // half a second after the frame that advances.
            for (const auto& marker : LockedUIList) {
                if (!marker) continue;
                SwitchOn(&marker->gameObject());
                Grow(&marker->gameObject(), Vector3::one(), kAnimationTime);
            }
            return;
        }
        case 8:
            if (!ActiveInLevel(SheepField.get())) return;
            NextStep(0.5f, false);
            // The upgrade is handed over at once, while the old machine is still in place;
            // SwapMachines switches that one off only after its delay and shrink.
            if (ClothMachine1 && ClothMachine1_2_1) ClothMachine1->UpgradeMachine(*ClothMachine1_2_1);
            SwapMachines(ClothMachine1_2.get(), _machine1UpgradeScale,
                         ClothMachine1 ? &ClothMachine1->gameObject() : nullptr, _machine1Scale);
            OpenCheckout(PullOverCheckoutLockedZone.get(), PullOverCheckout.get());
            // Overwritten on each waiting frame, so the value that counts is the balance on the
            // frame that advances to step 9.
            _startingMoney = Balance();
            return;
        case 9:
            // Compares balances, so spending counts against the player: from 120 at step 8 the
            // balance must reach 170, and earning 80 while spending 40 leaves 160, which is not
            // enough.
            if (!ActiveInLevel(ClothMachine1_2.get()) || Balance() - _startingMoney < 50) return;
            AfterReveal([cover = ClothMachineLockedZone, panel = ClothMachine2UnlockZone] {
                Shrink(cover.get(), kAnimationTime);
                SwitchOn(panel.get());
                Grow(panel.get(), Vector3::one(), kAnimationTime);
            });
            NextStep(0.5f, false);
            return;
        case 10:
            if (!ActiveInLevel(ClothMachine2.get())) return;
            // The handles are copied into the call, so nothing in it depends on this component's
            // fields when it runs a second later.
            AfterReveal([cover = IronFieldLockedZone, panel = IronFieldUnlockZone] {
                Shrink(cover.get(), kAnimationTime);
                SwitchOn(panel.get());
                Grow(panel.get(), Vector3::one(), kAnimationTime);
            });
            OpenCheckout(RobesCheckoutLockedZone.get(), RobesCheckout.get());
            NextStep(0.5f, false);
            return;
        case 11:
            if (!ActiveInLevel(IronField.get())) return;
            // The advance makes the step 12 and Update goes quiet, yet the reveals below still
            // play because they run on delays and tweens, not on RunStep.
            NextStep(0.5f, false);
            if (ClothMachine2 && ClothMachine2_2) ClothMachine2->UpgradeMachine(*ClothMachine2_2);
            SwapMachines(ClothMachine2_2Parent.get(), _machine2UpgradeScale, ClothMachine2Parent.get(), _machine2Scale);
            OpenCheckout(JacketCheckoutLockedZone.get(), JacketCheckout.get());
            return;
        default:
            return;
    }
}

void Tutorial::NextStep(float delay, bool showArrow) {
    // Time is added only on frames where the step's condition holds, and a lapse does not reset
    // it. With frames of 0.1 s and a delay of 0.25 the timer goes 0.1, 0.2, 0.3, and the fourth
    // call advances.
    if (delay > _stepTimer) {
        _stepTimer += engine().time().deltaTime;
        return;
    }
    // Awake keeps the step from being negative, so the cast is sound; past the end of the list
    // there is no point, hence no arrow and no camera pass.
    const engine::Transform* point = _currentStep < static_cast<int>(StepPointList.size())
                                         ? StepPointList[static_cast<std::size_t>(_currentStep)].get()
                                         : nullptr;
    Arrow* arrow = nullptr;
    if (point && ArrowTemplate)
        arrow = Pooling::PoolShortcuts::Retrieve(ArrowTemplate.get(), Arrow::kPoolName,
                                                 point->position() + Vector3::up() * kArrowHeight);
    // Must run before the new arrow joins the list, or that arrow would be switched off with the
    // old ones. It runs even when there is no new arrow.
    ClearPreviousArrows();
    if (arrow) {
        _arrowList.emplace_back(arrow);
        // Set in both directions, because a pooled arrow keeps the renderer state of its last use
        // and may come back hidden.
        arrow->SetShown(showArrow);
    }
    if (point) CameraPass(point->position());

    // Raised only after the point was read: finishing step 2 shows StepPointList[2], which marks
    // the goal while step 3 waits. The delayed store copies the new number, as the member may have
    // moved on by then.
    ++_currentStep;
    // Stored once the step's reveals have been made: a game killed before then comes back at the
    // step before, whose condition holds again, rather than past objects that were never switched
    // on (the save keeps what is switched, not what is about to be).
    DelayInvoker::DODelay(kSettleTime, *this, [this, step = _currentStep] { StoreStep(step); });
    // Far below any delay until the camera pass ends; without a pass nothing would reopen it.
    _stepTimer = point ? -100.0f : 0.0f;
}

// Deactivating is what returns an arrow to the pool, through its OnDisable, so it must not be
// destroyed here.
void Tutorial::ClearPreviousArrows() {
    for (const auto& arrow : _arrowList)
        if (arrow) arrow->gameObject().SetActive(false);
    _arrowList.clear();
}

void Tutorial::CameraPass(Vector3 point) {
    Players::PlayerController* controller = nullptr;
    if (const auto& game = Managers::GameManager::Instance; game && game->player)
        controller = game->player->PlayerController.get();
    if (controller) controller->DisableJoystick();

    // The camera follows whatever its Player refers to, so a temporary object at the point steers
    // it there without moving the real player.
    GameObject& target = engine().CreateObject("TutorialCameraTarget");
    target.transform().SetPosition(point);
    if (Players::CameraController* camera = Players::CameraController::Instance.get()) {
        camera->Lerp = true;
        camera->LerpValue = kGlideValue;
        camera->Player = target.transform();
    }

    const Handle<GameObject> temporary(&target);
    const Handle<Players::PlayerController> frozen(controller);
    DelayInvoker::DODelay(kLookTime, *this, [this, temporary, frozen] {
        // Looked up again in each delayed call, since the camera of the first moment may no longer
        // exist. Lerp stays on here so that the way back is a glide too.
        Players::CameraController* camera = Players::CameraController::Instance.get();
        if (camera && frozen) camera->Player = frozen->transform();
        DelayInvoker::DODelay(kBackTime, *this, [this, temporary, frozen] {
            if (Players::CameraController* camera = Players::CameraController::Instance.get()) {
                camera->Lerp = false;
                camera->LerpValue = kFollowValue;
            }
            // Out of play the game's state keeps the joystick off.
            const auto& game = Managers::GameManager::Instance;
            if (frozen && game && game->GameState() == Managers::GameStates::GAME) frozen->EnableJoystick();
            // The only place that reopens the gate after a pass. If this chain of delays were cut
            // short, the timer would have to climb from -100 and the tutorial would seem to stand
            // still.
            _stepTimer = 0;
            if (temporary) engine().Destroy(*temporary);
        });
    });
}

// Lists the same members as the copy constructor; a new editor field belongs in both. Run-time
// state such as the timer and the scales is left out.
void Tutorial::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<Tutorial>("Tutorial")
        .Field("StepPointList", &Tutorial::StepPointList)
        .Field("LockedUIList", &Tutorial::LockedUIList)
        .Field("CottonField", &Tutorial::CottonField)
        .Field("CottonFieldUnlockZone", &Tutorial::CottonFieldUnlockZone)
        .Field("CottonFieldWorkerZone", &Tutorial::CottonFieldWorkerZone)
        .Field("ClothMachine1UnlockZone", &Tutorial::ClothMachine1UnlockZone)
        .Field("ClothMachine1", &Tutorial::ClothMachine1)
        .Field("ClothMachine1_2_1", &Tutorial::ClothMachine1_2_1)
        .Field("TShirtCheckout", &Tutorial::TShirtCheckout)
        .Field("PullOverCheckout", &Tutorial::PullOverCheckout)
        .Field("RobesCheckout", &Tutorial::RobesCheckout)
        .Field("JacketCheckout", &Tutorial::JacketCheckout)
        .Field("PullOverCheckoutLockedZone", &Tutorial::PullOverCheckoutLockedZone)
        .Field("RobesCheckoutLockedZone", &Tutorial::RobesCheckoutLockedZone)
        .Field("JacketCheckoutLockedZone", &Tutorial::JacketCheckoutLockedZone)
        .Field("SheepFieldUnlockZone", &Tutorial::SheepFieldUnlockZone)
        .Field("SheepField", &Tutorial::SheepField)
        .Field("ClothMachine1_2", &Tutorial::ClothMachine1_2)
        .Field("ClothMachineLockedZone", &Tutorial::ClothMachineLockedZone)
        .Field("ClothMachine2UnlockZone", &Tutorial::ClothMachine2UnlockZone)
        .Field("IronFieldLockedZone", &Tutorial::IronFieldLockedZone)
        .Field("IronFieldUnlockZone", &Tutorial::IronFieldUnlockZone)
        .Field("IronField", &Tutorial::IronField)
        .Field("ClothMachine2", &Tutorial::ClothMachine2)
        .Field("ClothMachine2_2", &Tutorial::ClothMachine2_2)
        .Field("ClothMachine2Parent", &Tutorial::ClothMachine2Parent)
        .Field("ClothMachine2_2Parent", &Tutorial::ClothMachine2_2Parent)
        .Field("Trashcan", &Tutorial::Trashcan)
        .Field("ArrowTemplate", &Tutorial::ArrowTemplate);
}
