#pragma once
// The level's onboarding: a numbered sequence of steps, each waiting for a condition of the game
// (a field unlocked, enough items carried, enough money earned). When the condition holds the
// step does its actions and advances: an arrow from the pool "Arrow" marks the next point of
// interest, the camera glides there and back while the joystick is frozen, and the step number
// is stored under "TutorialStep" so that a restarted game continues at that step.
//
// Steps are evaluated each frame, only in GAME. A step whose condition holds repeats its actions
// every frame until it advances (its delay has passed); an advance blocks the next one until its
// camera pass has ended, 2.5 s later. From step 12 on the tutorial does nothing. Run-time changes
// of earlier steps (a machine's delay, sell-all, a pile's collectability) are not stored; what is
// switched on or off is restored by the level's save of unlocked objects.
//
// Leaving the level for the next (GameManager::OnLevelLeave) resets "TutorialStep" to its default
// and the tutorial stores nothing more, so that a replay of the level plays the tutorial again.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"

class Arrow;
class Checkout;
class ClothMachine;
class CottonField;
class IronField;
class SheepField;

class Tutorial : public engine::Component {
public:
    static constexpr const char* kStepKey = "TutorialStep";
    static constexpr int kStepCount = 12;

    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    Tutorial() = default;
    // A copy takes the editor values; its run-time state starts afresh.
    Tutorial(const Tutorial& other);

    // Point of interest of each step, by step number (at least kStepCount entries).
    std::vector<engine::Handle<engine::Transform>> StepPointList;
    // Markers of still-locked parts, revealed at step 7.
    std::vector<engine::Handle<engine::Transform>> LockedUIList;
    engine::Handle<::CottonField> CottonField;
    engine::Handle<engine::GameObject> CottonFieldUnlockZone;
    engine::Handle<engine::GameObject> CottonFieldWorkerZone;
    engine::Handle<engine::GameObject> ClothMachine1UnlockZone;
    engine::Handle<ClothMachine> ClothMachine1;
    engine::Handle<ClothMachine> ClothMachine1_2_1;  // the upgraded first machine
    engine::Handle<Checkout> TShirtCheckout;
    engine::Handle<Checkout> PullOverCheckout;
    engine::Handle<Checkout> RobesCheckout;
    engine::Handle<Checkout> JacketCheckout;
    engine::Handle<engine::GameObject> PullOverCheckoutLockedZone;
    engine::Handle<engine::GameObject> RobesCheckoutLockedZone;
    engine::Handle<engine::GameObject> JacketCheckoutLockedZone;
    engine::Handle<engine::GameObject> SheepFieldUnlockZone;
    engine::Handle<::SheepField> SheepField;
    engine::Handle<engine::GameObject> ClothMachine1_2;  // holds the upgraded first machine
    engine::Handle<engine::GameObject> ClothMachineLockedZone;
    engine::Handle<engine::GameObject> ClothMachine2UnlockZone;
    engine::Handle<engine::GameObject> IronFieldLockedZone;
    engine::Handle<engine::GameObject> IronFieldUnlockZone;
    engine::Handle<::IronField> IronField;
    engine::Handle<ClothMachine> ClothMachine2;
    engine::Handle<ClothMachine> ClothMachine2_2;  // the upgraded second machine
    engine::Handle<engine::GameObject> ClothMachine2Parent;
    engine::Handle<engine::GameObject> ClothMachine2_2Parent;
    engine::Handle<engine::GameObject> Trashcan;
    // Its object name is the pool name: "Arrow".
    engine::Handle<Arrow> ArrowTemplate;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;

public:
    // The step being waited for (stored once what its advance switched has settled).
    std::int32_t CurrentStep() const { return _currentStep; }

private:
    static constexpr float kArrowHeight = 5;     // world units above the step point
    static constexpr float kGlideValue = 0.25f;  // the camera's LerpValue while it glides there
    static constexpr float kFollowValue = 0.05f;
    static constexpr float kLookTime = 1.5f;  // seconds the camera rests on the step point
    static constexpr float kBackTime = 1;     // seconds of the glide back before the joystick frees
    static constexpr float kAnimationTime = 0.5f;
    static constexpr float kRevealDelay = 1;  // seconds from a step to the unlock it reveals
    // Seconds from an advance until everything its step switches has been switched (the reveals and
    // their animations): only then is the new step stored.
    static constexpr float kSettleTime = kRevealDelay + kAnimationTime + 0.25f;

    // The step's actions and advance, when its condition holds.
    void RunStep(int step);
    void NextStep(float delay, bool showArrow);
    void ClearPreviousArrows();
    // Stores `step` as reached, unless the level is being left.
    void StoreStep(std::int32_t step);
    void CameraPass(engine::Vector3 point);
    // Later, after kRevealDelay; dropped with this component.
    void AfterReveal(std::function<void()> action);
    // After kRevealDelay: the upgraded machine's holder grows in, the old one shrinks away, both
    // to the scales they were placed with.
    void SwapMachines(engine::GameObject* grown, engine::Vector3 grownScale, engine::GameObject* shrunk,
                      engine::Vector3 shrunkScale);
    // After kRevealDelay: the cover shrinks away and the checkout opens.
    void OpenCheckout(engine::GameObject* cover, Checkout* checkout);
    float Balance() const;

    std::vector<engine::Handle<Arrow>> _arrowList;
    float _stepTimer = 0;      // gate of the next advance, seconds; far below 0 during a camera pass
    float _startingMoney = 0;  // balance noted at step 8
    std::int32_t _currentStep = 0;
    std::int32_t _settledStep = 0;     // the last step whose switches have all been made; the stored one
    bool _levelLeft = false;           // "TutorialStep" is reset for a later visit and stays so
    engine::Subscription _levelLeave;  // from creation to destruction
    // Scales of the machine holders as placed, which their grow and restore return to.
    engine::Vector3 _machine1Scale = engine::Vector3::one();
    engine::Vector3 _machine1UpgradeScale = engine::Vector3::one();
    engine::Vector3 _machine2Scale = engine::Vector3::one();
    engine::Vector3 _machine2UpgradeScale = engine::Vector3::one();
};
