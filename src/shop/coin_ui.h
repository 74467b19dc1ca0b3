#pragma once
// The money counter in the corner of the screen. The balance lives only in the key-value store
// under "TotalCoin": every reader and writer goes to the store, there is no copy here.
//
// Money picked up at a world point (OnCoinCollect) sends a coin icon flying from that point's
// place on the screen to the counter's icon; its amount is added to the balance when the coin
// arrives. A pick-up that is off the screen (or with no camera to see it) is credited at once.
// A flight cut short (its coin gone with a scene load, its animation stopped, the counter
// switched off or the app quitting) is credited at once as well, so each amount reaches the
// balance exactly once. Each frame the balance is clamped to 0 .. 3.4028235e38 and shown.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/event.h"
#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

class CoinUI : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    static constexpr const char* kBalanceKey = "TotalCoin";
    static constexpr const char* kCoinPoolName = "CoinPool";

    CoinUI() = default;
    // A copy (a clone) takes the editor values; it has no flights.
    CoinUI(const CoinUI& other);

    // Money picked up at a world position; without an amount, CoinAmount.
    static inline Events::Event<engine::Vector3, std::optional<float>> OnCoinCollect;
    // The balance was changed in the store directly: the label is rewritten.
    static inline Events::Event<> OnCoinUpdate;

    // The money moved by the money rules since the engine started, by MoneyFlow: every credit of
    // a counter (coins arrived, flights cut short, pick-ups off the screen) and every payment
    // through Pay. The balance is what it was at any earlier moment plus what was credited less
    // what was paid since; only the clamp of a negative balance to 0 (a payment beyond the
    // balance) adds money outside the two.
    enum class MoneyFlow { Credited = 0, Paid = 1 };
    static inline engine::EngineScoped<std::array<double, 2>> Money;

    // A payment: `amount` off the balance in the store, the label rewritten through
    // OnCoinUpdate.
    static void Pay(float amount);
    // The one place where the money rules change the balance in the store, tallied in Money:
    // a credit, or (negative) a payment. The label is not rewritten.
    static void AddToBalance(float amount);

    float InitialCoinAmount = 0;                              // the balance of a new player
    float CoinAmount = 1;                                     // used when a pick-up carries no amount
    engine::Handle<engine::RectTransform> CoinIconTransform;  // flying coins end here
    engine::Handle<engine::Image> CoinImage;                  // template of the flying coins
    engine::Handle<engine::TextLabel> TotalCoinText;

    // Money picked up at a world position: raises OnCoinCollect, or, while nobody listens (no
    // counter is enabled), adds the amount to the balance in the store at once, so that it is
    // never lost.
    static void CollectCoin(engine::Vector3 position, float amount);

    void SpawnCoin(engine::Vector3 contactPoint, std::optional<float> coinAmount);
    // The label from the store: whole coins, truncated, 0 .. 2147483647.
    void UpdateCoinText();

    // The label's text for a balance.
    static std::string CoinText(float balance);
    // Coins in flight now.
    int FlightCount() const { return static_cast<int>(_flights.size()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    struct Flight {
        std::uint64_t id = 0;
        engine::Handle<engine::Image> coin;
        engine::Tween move;
        float amount = 0;
    };

    void Credit(float amount);
    void Arrive(std::uint64_t id);
    // Credits every flight at once and puts its coin away.
    void SettleAll();
    void ClampBalance();
    // The world position on this counter's canvas of a screen point (pixels from bottom-left).
    engine::Vector3 CanvasPoint(engine::Vector3 screenPoint) const;

    engine::Handle<engine::Camera> _camera;          // the main camera, looked up when the counter starts
    static constexpr std::size_t kFlightsKept = 64;  // coins in flight at once with room kept from the start
    std::vector<Flight> _flights;
    std::uint64_t _nextFlight = 1;
};
