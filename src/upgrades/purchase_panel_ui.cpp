#include "upgrades/purchase_panel_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/helpers/helper_functions.h"
#include "platform/core/engine.h"
#include "platform/core/key_value_store.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/physics/collider.h"
#include "platform/sdk/publisher.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "shop/coin_ui.h"
#include "upgrades/saver.h"

using engine::Handle;
using engine::Vector3;

namespace {
constexpr float kTurn = 2 * std::numbers::pi_v<float>;

float Balance(engine::Engine& e) { return e.store().GetFloat(CoinUI::kBalanceKey); }
}  // namespace

PurchasePanelUI::PurchasePanelUI(const PurchasePanelUI& other)
    : Component(other),
      OnPurchase(other.OnPurchase),
      Icon(other.Icon),
      Price(other.Price),
      PaymentMultiplier(other.PaymentMultiplier),
      PriceMultiplier(other.PriceMultiplier),
      UnlockTriggerAmount(other.UnlockTriggerAmount),
      PriceText(other.PriceText),
      UnlockedTransformList(other.UnlockedTransformList),
      LockedTransformList(other.LockedTransformList),
      Disc(other.Disc),
      IconDisplay(other.IconDisplay) {}

std::string PurchasePanelUI::PositionKey(Vector3 position) {
    // + 0.0f turns a negative zero into zero, so that the key does not depend on how it was reached.
    return fmt::format("({0:.1f}, {1:.1f}, {2:.1f})", position.x + 0.0f, position.y + 0.0f, position.z + 0.0f);
}

void PurchasePanelUI::Awake() {
    UpdateIcon();
    _positionKey = PositionKey(transform().position());
    engine::KeyValueStore& store = engine().store();
    _currentPrice = store.GetFloat(_positionKey, Price);
    ShowPrice(std::trunc(_currentPrice), _currentPrice);
    _triggerAmount = store.GetInt(_positionKey + kTriggerAmountSuffix, 0);
    CoinUI::OnCoinUpdate.TriggerEvent();
}

void PurchasePanelUI::UpdateIcon() {
    if (IconDisplay) IconDisplay->sprite = Icon;
}

void PurchasePanelUI::ShowPrice(float shown, float price) {
    if (PriceText) PriceText->SetText("<sprite=0>" + std::to_string(static_cast<long long>(shown)));
    if (Disc) Disc->AngRadiansEnd = Price > 0 ? price / Price * kTurn : 0.0f;
}

void PurchasePanelUI::StorePrice() {
    if (!_forgotten) engine().store().SetFloat(_positionKey, _currentPrice);
}

void PurchasePanelUI::ForgetProgress() {
    _forgotten = true;
    const std::string key = PositionKey(transform().position());
    engine::KeyValueStore& store = engine().store();
    store.DeleteKey(key);
    store.DeleteKey(key + kTriggerAmountSuffix);
}

void PurchasePanelUI::OnTriggerEnter(engine::Collider& other) {
    // Can't count a visit of a level that is being left.
    if (!other.CompareTag("Player") || _forgotten) return;
    ++_triggerAmount;
    engine().store().SetInt(_positionKey + kTriggerAmountSuffix, _triggerAmount);
    if (_triggerAmount >= UnlockTriggerAmount && Balance(engine()) <= 0) StartNoMoneyAnimation();
}

void PurchasePanelUI::OnTriggerStay(engine::Collider& other) {
    // Can't sell what the level being left has forgotten.
    if (!other.CompareTag("Player") || _forgotten) return;
    // Not armed until the player has stepped on often enough.
    if (_triggerAmount < UnlockTriggerAmount) return;
    const float step = engine().time().deltaTime;
    if (_initialDelay >= kVisitWait) {
        const float balance = Balance(engine());
        if (balance > 0 && _currentPrice > 0) {
            Pay(step);
        } else if (_currentPrice <= 0 && !_isUnlocked) {
            engine::Publisher::ShowInterstitial(
                [self = Handle<PurchasePanelUI>(this)] {
                    if (self) self->CompletePurchase();
                },
                -1.0f, false);
        } else if (balance <= 0 && _currentPrice > 0 && !_trigger) {
            _trigger = true;
            StartNoMoneyAnimation();
        }
    }
    _initialDelay += step;
}

void PurchasePanelUI::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player") || _triggerAmount < UnlockTriggerAmount) return;
    StopNoMoneyAnimation();
    if (engine::TextLabel* label = PriceText.get()) {
        engine::DOScale(label->transform(), 1.0f, 0.5f);
        engine::DOColor(*label, engine::Color::white(), 0.5f);
    }
    _initialDelay = 0;
}

void PurchasePanelUI::Pay(float step) {
    const float old = _currentPrice;
    float next = old - step * PaymentMultiplier * Price / 100;
    // Whole coins: one each time the price passes below a whole number. A step takes neither more
    // than the price still asks nor more whole coins than the balance holds, so that every coin
    // paid buys its share of the price and the balance never goes below 0.
    const float coins = std::floor(Balance(engine()));
    next = std::max({next, 0.0f, std::trunc(old) - coins});
    CoinUI::AddToBalance(std::trunc(next) - std::trunc(old));
    _currentPrice = std::clamp(next, 0.0f, Price);
    StorePrice();
    ShowPrice(std::ceil(_currentPrice), _currentPrice);
    _trigger = false;
    CoinUI::OnCoinUpdate.TriggerEvent();
    // The last coin is paid: the price of 0 and the balance go to disk before anything unlocks.
    if (_currentPrice <= 0) engine().store().Save();
}

void PurchasePanelUI::CompletePurchase() {
    // Once per price: a second call for the same price (or one after ResetUI) does nothing, nor
    // one that arrives after the level's progress was forgotten.
    if (_isUnlocked || _currentPrice > 0 || _forgotten) return;
    ++_unlockAmount;
    CoinUI::AddToBalance(1);
    engine::Haptics::MediumImpact();
    _isUnlocked = true;
    for (const auto& callback : std::vector(OnPurchase))
        if (callback) callback();

    const Handle<PurchasePanelUI> self(this);
    for (const auto& handle : UnlockedTransformList) {
        engine::GameObject* go = handle.get();
        if (!go) continue;
        engine::Transform& t = go->transform();
        const Vector3 own = t.localScale();
        go->SetActive(true);
        Unlocked.push_back(go->name);
        t.SetLocalScale(Vector3::zero());
        engine::DOScale(t, own, kGrowTime).OnComplete([self] {
            if (self) self->transform().SetLocalScale(Vector3::one());
        });
    }
    for (const auto& handle : LockedTransformList) {
        engine::GameObject* go = handle.get();
        if (!go) continue;
        engine::DOScale(go->transform(), 0.0f, kGrowTime).OnComplete([handle] {
            if (handle) handle->SetActive(false);
        });
    }
    CoinUI::OnCoinUpdate.TriggerEvent();
    Persist();
}

void PurchasePanelUI::Persist() {
    // The locked objects are shrinking away: saved as off already.
    engine().ForEachObjectOfType<Saver>(false, [this](Saver* saver) { saver->SaveList(LockedTransformList); });
    engine().store().Save();
}

void PurchasePanelUI::ResetUI() {
    UpdateIcon();
    _currentPrice = Price * PriceMultiplier * static_cast<float>(_unlockAmount);
    ShowPrice(std::trunc(_currentPrice), _currentPrice);
    _initialDelay = 0;
    _isUnlocked = false;
    StorePrice();
}

void PurchasePanelUI::StartNoMoneyAnimation() {
    engine::TextLabel* label = PriceText.get();
    if (!label) return;
    StopNoMoneyAnimation();
    _pulseScale = engine::DOScale(label->transform(), 1.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    _pulseColor = engine::DOColor(*label, engine::Color::red(), 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

void PurchasePanelUI::StopNoMoneyAnimation() {
    _pulseScale.Kill();
    _pulseColor.Kill();
}

void PurchasePanelUI::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<PurchasePanelUI>("PurchasePanelUI")
        .Field("Icon", &PurchasePanelUI::Icon)
        .Field("Price", &PurchasePanelUI::Price, engine::level::Range{0, 1e9})
        .Field("PaymentMultiplier", &PurchasePanelUI::PaymentMultiplier, engine::level::Range{0, 1e6})
        .Field("PriceMultiplier", &PurchasePanelUI::PriceMultiplier, engine::level::Range{0, 1e6})
        .Field("UnlockTriggerAmount", &PurchasePanelUI::UnlockTriggerAmount, engine::level::Range{0, 1000000})
        .Field("PriceText", &PurchasePanelUI::PriceText)
        .Field("UnlockedTransformList", &PurchasePanelUI::UnlockedTransformList)
        .Field("LockedTransformList", &PurchasePanelUI::LockedTransformList)
        .Field("Disc", &PurchasePanelUI::Disc)
        .Field("IconDisplay", &PurchasePanelUI::IconDisplay);
}
