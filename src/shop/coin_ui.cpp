/*
 * Turns collected money into coins that fly over the canvas to the counter's icon, and keeps the
 * balance in the key-value store. CollectCoin raises an event that an enabled counter answers with
 * SpawnCoin. The amount then waits in _flights until Arrive, Update or SettleAll takes it out and
 * credits it; removing the entry before crediting keeps it from counting twice. Credits and
 * payments go through AddToBalance, which also keeps the Money totals, while ClampBalance holds
 * the stored value in range.
 */
#include "shop/coin_ui.h"

#include <cmath>
#include <limits>

#include "foundation/helpers/helper_functions.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "platform/camera/screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/key_value_store.h"
#include "platform/level/kinds.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"

using engine::Handle;
using engine::Vector3;
using Utility::HelperFunctions;

namespace {
constexpr float kLargestBalance = std::numeric_limits<float>::max();
// As a float this rounds to 2147483648. The next smaller float is 2147483520, so balances below
// the limit fit and are printed from their own value.
constexpr float kLargestShown = 2147483647.0f;
}  // namespace

CoinUI::CoinUI(const CoinUI& other)
    : Component(other),
      InitialCoinAmount(other.InitialCoinAmount),
      CoinAmount(other.CoinAmount),
      CoinIconTransform(other.CoinIconTransform),
      CoinImage(other.CoinImage),
      TotalCoinText(other.TotalCoinText) {}

void CoinUI::OnEnable() {
    OnCoinCollect.StartListening({this, &CoinUI::SpawnCoin});
    OnCoinUpdate.StartListening({this, &CoinUI::UpdateCoinText});
}

void CoinUI::OnDisable() {
    OnCoinCollect.StopListening({this, &CoinUI::SpawnCoin});
    OnCoinUpdate.StopListening({this, &CoinUI::UpdateCoinText});
    // Update no longer runs on a disabled counter, so coins in flight are credited now. Listening
    // stops first, so that no new flight can start through the events.
    SettleAll();
}

void CoinUI::OnApplicationQuit() { SettleAll(); }

void CoinUI::Start() {
    _camera = engine::Camera::main();
    _flights.reserve(kFlightsKept);
    ClampBalance();
}

void CoinUI::Update() {
    // A flight whose animation no longer runs without having arrived was cut short.
    for (std::size_t i = 0; i < _flights.size();) {
        if (_flights[i].move.IsActive()) {
            ++i;
            continue;
        }
        // The amount is read before the erase destroys the entry. The index stays put afterwards,
        // because the next flight moves into this place.
        const float amount = _flights[i].amount;
        _flights.erase(_flights.begin() + static_cast<std::ptrdiff_t>(i));
        Credit(amount);
    }
    ClampBalance();
}

void CoinUI::ClampBalance() {
    engine::KeyValueStore& store = engine().store();
    const bool known = store.HasKey(kBalanceKey);
    const float balance = store.GetFloat(kBalanceKey, InitialCoinAmount);
    // NaN needs its own case, as std::clamp would hand it back unchanged. Negative balances become
    // 0 and infinity becomes the largest float.
    const float clamped = std::isnan(balance) ? 0.0f : std::clamp(balance, 0.0f, kLargestBalance);
    // Writes on the first run, when InitialCoinAmount becomes the balance, or when clamping
    // changed something. NaN differs from any number, so it is replaced too.
    if (!known || clamped != balance) store.SetFloat(kBalanceKey, clamped);
    UpdateCoinText();
}

std::string CoinUI::CoinText(float balance) {
    // Written as a negation so that NaN ends up here along with 0 and negative values. Fractions
    // are cut off further down: 12.9 shows as 12.
    if (!(balance > 0)) return "0";
    if (balance >= kLargestShown) return "2147483647";
    return std::to_string(static_cast<std::int64_t>(balance));
}

void CoinUI::UpdateCoinText() {
    if (!TotalCoinText) return;
    TotalCoinText->SetText(CoinText(engine().store().GetFloat(kBalanceKey, 0)));
}

void CoinUI::CollectCoin(Vector3 position, float amount) {
    // Without a listening counter the event would reach nobody and the money would be lost, so it
    // goes straight to the balance.
    if (OnCoinCollect.HasListeners())
        OnCoinCollect.TriggerEvent(position, amount);
    else
        AddToBalance(amount);
}

void CoinUI::AddToBalance(float amount) {
    HelperFunctions::KeyStoreAddFloat(kBalanceKey, amount);
    // The sign picks the total and the size is added, so both totals grow upward; an amount of 0
    // falls under Credited.
    Money[static_cast<std::size_t>(amount >= 0 ? MoneyFlow::Credited : MoneyFlow::Paid)] += std::fabs(amount);
}

void CoinUI::Credit(float amount) {
    AddToBalance(amount);
    UpdateCoinText();
}

void CoinUI::Pay(float amount) {
    AddToBalance(-amount);
    // Announced as an event rather than by a direct text update, so that whichever counters are
    // listening redraw.
    OnCoinUpdate.TriggerEvent();
}

Vector3 CoinUI::CanvasPoint(Vector3 screenPoint) const {
    // A screen-space canvas at the top of the tree puts its pivot on the same point of the screen
    // wherever its object stands.
    const engine::Canvas* root = engine::Canvas::Root(gameObject());
    if (!root) return {screenPoint.x, screenPoint.y, 0};
    const engine::RectTransform* rootRect = root->GetComponent<engine::RectTransform>();
    const engine::Vector2 pivot = rootRect ? rootRect->pivot : engine::Vector2{0.5f, 0.5f};
    const Vector3 origin = root->transform().position();
    // Measures the screen point from the canvas pivot and adds the canvas position. On a 1080 x
    // 1920 screen with pivot (0.5, 0.5) and the canvas at the origin, the screen centre (540, 960)
    // maps to (0, 0).
    return {screenPoint.x - pivot.x * static_cast<float>(engine::Screen::width()) + origin.x,
            screenPoint.y - pivot.y * static_cast<float>(engine::Screen::height()) + origin.y, origin.z};
}

void CoinUI::SpawnCoin(Vector3 contactPoint, std::optional<float> coinAmount) {
    const float amount = coinAmount.value_or(CoinAmount);
    if (!_camera) _camera = engine::Camera::main();  // the level's camera came after the counter
    const std::optional<Vector3> screenPoint =
        _camera ? std::optional<Vector3>(_camera->WorldToScreenPoint(contactPoint)) : std::nullopt;
    const bool quitting = engine().quitRequested();
    // Where no coin can be shown, because the point is off screen, the app is quitting or a
    // reference is not set, the amount is credited at once instead of being dropped.
    if (!screenPoint || !HelperFunctions::ScreenBoundsCheck(*screenPoint) || quitting || !CoinImage ||
        !CoinIconTransform) {
        Credit(amount);
        return;
    }

    engine::Image* coin = Pooling::PoolShortcuts::Retrieve(CoinImage.get(), kCoinPoolName, true);
    if (!coin) {
        Credit(amount);
        return;
    }
    engine::Transform& t = coin->transform();
    t.SetPosition(CanvasPoint(*screenPoint));
    t.SetParent(&transform(), true);
    // Local scale counts relative to the parent, so it is set after the coin has joined the
    // counter.
    t.SetLocalScale(Vector3::one() * 0.25f);
    // Flights are found by number, since positions in _flights shift on each erase and a pooled
    // coin can serve again in a later flight.
    const std::uint64_t id = _nextFlight++;
    engine::Tween move = engine::DOMove(t, CoinIconTransform->transform().position(), 1.1f)
                             .OnComplete([self = Handle<CoinUI>(this), id] {
                                 if (self) self->Arrive(id);
                             });
    engine::DOScale(t, 0.75f, 1.0f);
    _flights.push_back({id, coin, move, amount});

    engine::Transform& icon = CoinIconTransform->transform();
    // Coins can arrive in quick succession. Ending the previous punch and resetting the size keeps
    // the icon from growing with each one.
    engine::Tweens::Kill(icon);
    icon.SetLocalScale(Vector3::one());
    engine::DOPunchScale(icon, Vector3::one() * 0.2f, 0.3f, 10, 1).OnComplete([icon = Handle<engine::Transform>(icon)] {
        if (icon) engine::DOScale(*icon, 1.0f, 0.2f);
    });
}

void CoinUI::Arrive(std::uint64_t id) {
    auto it = std::find_if(_flights.begin(), _flights.end(), [id](const Flight& f) { return f.id == id; });
    // No entry means the flight was already settled and credited elsewhere, so there is nothing
    // left to do.
    if (it == _flights.end()) return;
    const Flight flight = *it;
    _flights.erase(it);
    if (engine::Image* coin = flight.coin.get()) {
        HelperFunctions::DisableGO(coin);
        Pooling::PoolShortcuts::Pool(coin, kCoinPoolName);
    }
    Credit(flight.amount);
}

void CoinUI::SettleAll() {
    std::vector<Flight> flights;
    // The list is emptied before any tween is killed or amount credited, so a callback into Arrive
    // during the loop finds no flight to credit again.
    flights.swap(_flights);
    for (Flight& flight : flights) {
        flight.move.Kill();
        if (engine::Image* coin = flight.coin.get()) {
            // The growing tween is not stored in the flight, so it is ended through the coin's
            // transform; otherwise it would go on scaling a pooled coin.
            engine::Tweens::Kill(coin->transform());
            // A coin already being destroyed must not enter the pool, which would later hand out a
            // dead object. Its amount is still credited below.
            if (!coin->IsBeingDestroyed() && !coin->gameObject().IsBeingDestroyed()) {
                HelperFunctions::DisableGO(coin);
                Pooling::PoolShortcuts::Pool(coin, kCoinPoolName);
            }
        }
        Credit(flight.amount);
    }
}

void CoinUI::RegisterKind(engine::level::Kinds& kinds) {
    // The range for InitialCoinAmount has the same bounds that ClampBalance enforces on the stored
    // balance.
    kinds.Register<CoinUI>("CoinUI")
        .Field("InitialCoinAmount", &CoinUI::InitialCoinAmount, engine::level::Range{0, kLargestBalance})
        .Field("CoinAmount", &CoinUI::CoinAmount)
        .Field("CoinIconTransform", &CoinUI::CoinIconTransform)
        .Field("CoinImage", &CoinUI::CoinImage)
        .Field("TotalCoinText", &CoinUI::TotalCoinText);
}
