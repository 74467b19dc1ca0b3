#pragma once
// A sales counter for one kind of clothing. While the player stands in its zone it takes clothing
// of its kind off the player's clothing stack (topmost first) onto the counter pile, one item
// every ClothTakeDelay seconds; whenever the front customer of its line has arrived (within 0.5
// units of the line's position) and the pile holds clothing, the customer buys, at most one sale
// every CheckoutDelay seconds, and CashAmount bills per item fly from the customer onto the cash
// pile, 0.1 s apart. A marker above the pile shows while the counter is full.

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/trigger_listener.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "production/clothing.h"
#include "shop/glide.h"

class CustomerLine;
class CashStack;
class Customer;

class Checkout : public engine::Component, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    Checkout() = default;
    // A copy (a clone) takes the editor values and starts with an empty counter.
    Checkout(const Checkout& other);

    engine::Handle<::CustomerLine> CustomerLine;
    std::vector<engine::Handle<Clothing>> ClothList;  // the counter pile, bottom first
    Clothing::ClothType Type = Clothing::ClothType::Tshirt;
    std::string Icon;  // the sprite of the clothing kind, shown on the sign
    engine::Handle<::CashStack> CashStack;
    engine::Handle<engine::Transform> StackPoint;  // base of the pile; its rotation is the items'
    engine::Handle<engine::GameObject> CashRegister;
    engine::Handle<engine::SpriteDisplay> IconDisplay;
    engine::Handle<engine::SpriteDisplay> MaxStackSprite;  // the "full" marker
    int CashAmount = 3;                                    // bills per item sold
    int ClothLimit = 8;                                    // items on the counter pile
    float CheckoutDelay = 0.5f;                            // seconds between two sales at least
    float ClothTakeDelay = 0.2f;  // seconds between two takes; also the wait before a taken item's pulse
    float InitialSpacing = 0.2f;  // world units from StackPoint to the bottom item
    float Spacing = 0.25f;        // world units between neighbouring items
    bool SellAllAtOnce = false;   // the front customer buys the whole pile in one sale

    // Clothing items bought by customers at every checkout since the engine started, by
    // Clothing::ClothType.
    static inline engine::EngineScoped<std::array<long long, 4>> Sold;

    // One sale attempt; each frame.
    void CheckoutCustomer();
    // Takes the topmost item of this counter's kind off the player's clothing stack, if any.
    void TakePlayerCloth();
    void SetStackPositions();
    void UpdateIcon();

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    static constexpr float kArrived = 0.5f;  // world units from the line's position

    void Sell(Customer& customer);
    void ScheduleBills(Customer& customer, float start);
    void ShakeTill();
    void UpdateMaxStackSprite();

    float _stackTimer = 0;                                // seconds towards the next take; kept across visits
    float _checkoutTimer = 0;                             // seconds towards the next sale
    engine::Vector3 _tillScale = engine::Vector3::one();  // the till's size at rest
    engine::Tween _markerHide;                            // the marker's shrink while it runs
    Glide _glide{0.5f};
};
