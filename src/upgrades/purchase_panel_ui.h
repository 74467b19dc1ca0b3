#pragma once
// A purchase panel on the ground: while the player stands on it with money, its price counts down
// and the balance drains in whole coins; at zero (after the publisher's interstitial call) the
// purchase completes: the objects it unlocks switch on and grow in, the objects it replaces
// shrink away and switch off, and OnPurchase runs.
//
// The remaining price and the number of times the player has stepped on are kept in the
// key-value store under the panel's world position, "(x, y, z)" with one decimal each (and the
// same followed by "TriggerAmount"), so panels must stand at positions that differ in the first
// decimal. Completion is not stored by the panel: the objects whose state must survive a restart
// are listed in the level's Saver. A completed purchase is written at once: the save file first,
// then the store, whose price of 0 went to disk already when the last coin was paid.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/trigger_listener.h"
#include "platform/shapes/shapes.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"

class PurchasePanelUI : public engine::Component, public engine::TriggerListener {
public:
    static constexpr const char* kTriggerAmountSuffix = "TriggerAmount";

    // Run once when a purchase completes; wired in code (ResetUI re-arms the panel).
    std::vector<std::function<void()>> OnPurchase;
    std::string Icon;              // sprite shown on the panel
    float Price = 100;             // money; also the scale of the ring and of the payment speed
    float PaymentMultiplier = 50;  // percent of Price paid per second
    float PriceMultiplier = 1;     // factor for the price of a repeated purchase (ResetUI)
    int UnlockTriggerAmount = 1;   // times the player must have stepped on before it takes money
    engine::Handle<engine::TextLabel> PriceText;
    std::vector<engine::Handle<engine::GameObject>> UnlockedTransformList;  // switched on by the purchase
    std::vector<engine::Handle<engine::GameObject>> LockedTransformList;    // switched off by the purchase
    engine::Handle<engine::Ring> Disc;                                      // arc end: remaining share of Price
    engine::Handle<engine::SpriteDisplay> IconDisplay;

    // The names of the objects switched on by completed purchases, in order, since the engine
    // started (for the runner's report).
    static inline engine::EngineScoped<std::vector<std::string>> Unlocked;

    PurchasePanelUI() = default;
    // A copy takes the editor values; its stored state is read when it wakes.
    PurchasePanelUI(const PurchasePanelUI& other);

    // Re-arms the panel for another purchase at Price x PriceMultiplier x purchases made.
    void ResetUI();
    void UpdateIcon();

    float CurrentPrice() const { return _currentPrice; }
    int TriggerAmount() const { return _triggerAmount; }
    bool IsUnlocked() const { return _isUnlocked; }
    // Removes the panel's two stored keys, for the level being left (also when the panel never
    // woke); from then on it takes no money and stores nothing.
    void ForgetProgress();
    // The store key of a panel at `position`: "(x, y, z)", one decimal each.
    static std::string PositionKey(engine::Vector3 position);

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static constexpr float kVisitWait = 0.75f;  // seconds of the current visit before it takes money
    static constexpr float kGrowTime = 0.5f;    // seconds of the unlock and lock animations

    void Pay(float step);
    void CompletePurchase();
    void StartNoMoneyAnimation();
    void StopNoMoneyAnimation();
    void ShowPrice(float shown, float price);
    void StorePrice();
    // The purchase on disk: the level's save files, then the store.
    void Persist();

    std::string _positionKey;
    float _currentPrice = 0;
    float _initialDelay = 0;  // seconds of the current visit
    int _triggerAmount = 0;
    int _unlockAmount = 0;  // purchases since the level started (not stored)
    bool _isUnlocked = false;
    bool _trigger = false;    // the no-money animation has started during this visit
    bool _forgotten = false;  // the level is being left: its progress is cleared and stays so
    engine::Tween _pulseScale, _pulseColor;
};
