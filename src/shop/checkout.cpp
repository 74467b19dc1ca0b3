/*
 * Takes clothing from the player, stacks it and sells it to customers, with separate timers pacing
 * the two sides. Trigger calls fill ClothList through TakePlayerCloth, while Update lays the list
 * out, attempts a sale and refreshes the marker. A sale moves items from ClothList to the
 * customer's hold point, schedules the bills for the cash pile and takes the customer out of the
 * line. These steps share ClothList, and the later ones dereference its items untested, so the
 * order within Update matters.
 */
#include "shop/checkout.h"

#include "foundation/helpers/room.h"
#include "foundation/timing/delay_invoker.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/physics/collider.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "shop/cash_stack.h"
#include "shop/customer.h"
#include "shop/customer_line.h"
#include "stacks/cloth_stack_controller.h"

using engine::Handle;
using engine::Vector3;

Checkout::Checkout(const Checkout& other)
    : Component(other),
      TriggerListener(other),
      CustomerLine(other.CustomerLine),
      Type(other.Type),
      Icon(other.Icon),
      CashStack(other.CashStack),
      StackPoint(other.StackPoint),
      CashRegister(other.CashRegister),
      IconDisplay(other.IconDisplay),
      MaxStackSprite(other.MaxStackSprite),
      CashAmount(other.CashAmount),
      ClothLimit(other.ClothLimit),
      CheckoutDelay(other.CheckoutDelay),
      ClothTakeDelay(other.ClothTakeDelay),
      InitialSpacing(other.InitialSpacing),
      Spacing(other.Spacing),
      SellAllAtOnce(other.SellAllAtOnce) {}

void Checkout::Awake() {
    UpdateIcon();
    Utility::KeepRoomFor(ClothList, ClothLimit);
    // The resting size is read before any shake. ShakeTill cannot read it itself, as a sale may
    // come while the till is still distorted by the previous shake.
    if (CashRegister) _tillScale = CashRegister->transform().localScale();
}

void Checkout::UpdateIcon() {
    if (IconDisplay) IconDisplay->sprite = Icon;
}

void Checkout::Update() {
    // Must come first: it drops handles of destroyed items, which Sell and UpdateMaxStackSprite
    // would otherwise dereference.
    SetStackPositions();
    CheckoutCustomer();
    UpdateMaxStackSprite();
}

void Checkout::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The timer keeps growing while the counter is full, so a freed place can be filled on the
    // next call. It restarts even if the player had nothing suitable, which limits the search to
    // one per ClothTakeDelay.
    if (_stackTimer >= ClothTakeDelay && static_cast<int>(ClothList.size()) < ClothLimit) {
        TakePlayerCloth();
        _stackTimer = 0;
    }
    _stackTimer += engine().time().deltaTime;
}

void Checkout::TakePlayerCloth() {
    const auto& game = Managers::GameManager::Instance;
    ClothStackController* stack = game && game->player ? game->player->ClothStackController.get() : nullptr;
    if (!stack) return;
    const auto& carried = stack->Stack.StackItemList;
    Clothing* taken = nullptr;
    // Searches from the top of the player's stack down, passing over dead handles and other kinds.
    for (auto it = carried.rbegin(); it != carried.rend() && !taken; ++it)
        if (*it && (*it)->Type == Type) taken = it->get();
    if (!taken) return;
    engine::Transform& t = taken->transform();
    // Tweens still running on the item from its time on the player's stack must end here, or they
    // would compete with the glide to the counter and the pulse below.
    engine::Tweens::Kill(t);
    stack->Deliver(taken);
    ClothList.emplace_back(taken);
    engine::Tweens::Sequence()
        .AppendInterval(ClothTakeDelay)
        .Append(engine::DOScale(t, 1.1f, 0.25f))
        .Append(engine::DOScale(t, 1.0f, 0.25f))
        .SetTarget(t);
}

void Checkout::SetStackPositions() {
    std::erase_if(ClothList, [](const Handle<Clothing>& c) { return !c; });
    if (!StackPoint) return;
    for (std::size_t i = 0; i < ClothList.size(); ++i) {
        engine::Transform& t = ClothList[i]->transform();
        t.SetRotation(StackPoint->rotation());
        // With the default spacings the bottom item lies 0.2 units above StackPoint and the fourth
        // (i = 3) 0.2 + 3 x 0.25 = 0.95.
        _glide.To(t, StackPoint->position() + Vector3::up() * (InitialSpacing + Spacing * static_cast<float>(i)));
    }
    _glide.Prune();
}

// The sale timer advances only while the pile holds clothing and the front customer has arrived;
// otherwise it stands still. After a sale it starts from 0, so the next customer waits for
// CheckoutDelay after arriving.
void Checkout::CheckoutCustomer() {
    ::CustomerLine* line = CustomerLine.get();
    if (ClothList.empty() || !line || line->CustomerList.empty()) return;
    Customer* front = line->CustomerList.front().get();
    if (!front || Vector3::Distance(front->transform().position(), line->transform().position()) > kArrived) return;
    if (_checkoutTimer >= CheckoutDelay) {
        Sell(*front);
        ShakeTill();
        engine::Haptics::LightImpact();
        // The customer leaves the line after Sell, which still needs them as the front one.
        line->PopCustomer();
        _checkoutTimer = 0;
    }
    _checkoutTimer += engine().time().deltaTime;
}

void Checkout::Sell(Customer& customer) {
    auto handOver = [&customer](Clothing& item) {
        Sold[static_cast<std::size_t>(item.Type)] += 1;
        engine::Transform& t = item.transform();
        // Ends the item's tweens before it changes parent, so that none of them drags it away from
        // the customer's hand.
        engine::Tweens::Kill(t);
        t.SetParent(customer.ClothHoldPoint.get(), false);
        t.SetLocalPosition(Vector3::zero());
    };
    if (!SellAllAtOnce) {
        // The handle is copied because the erase below would invalidate a reference into the list.
        // A single sale takes the bottom item, and the rest sink by one place.
        const Handle<Clothing> item = ClothList.front();
        ClothList.erase(ClothList.begin());
        handOver(*item);
        ScheduleBills(customer, 0);
        return;
    }
    // Runs from the top down so that an erase shifts no remaining item. Each item's bills start
    // where those of the item below end: with 3 items and CashAmount 3 the starts are 0.6, 0.3 and
    // 0 s, which gives nine bills 0.1 s apart without overlap.
    for (int k = static_cast<int>(ClothList.size()) - 1; k >= 0; --k) {
        const Handle<Clothing> item = ClothList[static_cast<std::size_t>(k)];
        ClothList.erase(ClothList.begin() + k);
        handOver(*item);
        ScheduleBills(customer, static_cast<float>(k) * 0.1f * static_cast<float>(CashAmount));
    }
}

// Bill j leaves `start` + j x 0.1 s from now, from 1 unit above wherever the customer is then.
void Checkout::ScheduleBills(Customer& customer, float start) {
    ::CashStack* pile = CashStack.get();
    if (!pile) return;
    const Handle<Customer> buyer(customer);
    // Used for bills that leave after the customer object is gone.
    const Vector3 fallback = customer.transform().position();
    for (int j = 0; j < CashAmount; ++j) {
        const float delay = start + 0.1f * static_cast<float>(j);
        auto throwBill = [pile = Handle<::CashStack>(pile), buyer, fallback] {
            if (pile) pile->AddCash(buyer ? buyer->transform().position() : fallback);
        };
        // A bill due now is thrown directly. Later ones are scheduled with the pile as owner,
        // since without it they have nowhere to land.
        if (delay <= 0)
            throwBill();
        else
            DelayInvoker::DODelay(delay, *pile, throwBill);
    }
}

void Checkout::ShakeTill() {
    engine::GameObject* till = CashRegister.get();
    if (!till) return;
    engine::Transform& t = till->transform();
    // The callbacks capture the till's handle and the resting scale by value, so they do not
    // depend on the checkout still existing.
    const Handle<engine::Transform> handle(t);
    engine::DOShakeRotation(t, 0.5f, Vector3(0.5f, 0, 0), 10, 90, true).OnComplete([handle] {
        if (handle) handle->SetRotation(engine::Quaternion::identity());
    });
    engine::DOShakeScale(t, 0.5f, 0.5f, 10, 90, true).OnComplete([handle, scale = _tillScale] {
        if (handle) handle->SetLocalScale(scale);
    });
}

void Checkout::UpdateMaxStackSprite() {
    engine::SpriteDisplay* marker = MaxStackSprite.get();
    if (!marker) return;
    engine::GameObject& sign = marker->gameObject();
    engine::Transform& t = sign.transform();
    const int count = static_cast<int>(ClothList.size());
    // Showing waits until the sign is inactive. If the counter fills up again during the shrink,
    // the shrink runs to its end, switches the sign off, and the next Update shows it afresh.
    if (!sign.activeSelf() && count >= ClothLimit) {
        engine::Tweens::Kill(t);
        _markerHide = {};
        sign.SetActive(true);
        engine::DOScale(t, 0.5f, 0.5f).OnComplete([handle = Handle<engine::Transform>(t)] {
            // Once grown to 0.5 the marker swings between 0.5 and 0.6 without end, until the Kill
            // in the hiding branch stops it.
            if (handle) engine::DOScale(*handle, 0.6f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
        });
    } else if (sign.activeSelf() && count < ClothLimit && !_markerHide.IsActive()) {
        engine::Tweens::Kill(t);
        _markerHide = engine::DOScale(t, 0.0f, 0.5f).OnComplete([handle = Handle<engine::GameObject>(sign)] {
            if (handle) handle->SetActive(false);
        });
    }
    if (count == 0)
        t.SetPosition(Vector3::zero());
    else
        t.SetPosition(ClothList.back()->transform().position() + Vector3::up() * 2.0f);
}

void Checkout::RegisterKind(engine::level::Kinds& kinds) {
    // CashAmount may be 0: a sale then hands over the clothing and throws no bills.
    kinds.Register<Checkout>("Checkout")
        .Field("CustomerLine", &Checkout::CustomerLine)
        .Field("Type", &Checkout::Type)
        .Field("Icon", &Checkout::Icon)
        .Field("CashStack", &Checkout::CashStack)
        .Field("StackPoint", &Checkout::StackPoint)
        .Field("CashRegister", &Checkout::CashRegister)
        .Field("IconDisplay", &Checkout::IconDisplay)
        .Field("MaxStackSprite", &Checkout::MaxStackSprite)
        .Field("CashAmount", &Checkout::CashAmount, engine::level::Range{0, 100000})
        .Field("ClothLimit", &Checkout::ClothLimit, engine::level::Range{0, 100000})
        .Field("CheckoutDelay", &Checkout::CheckoutDelay, engine::level::Range{0, 10000})
        .Field("ClothTakeDelay", &Checkout::ClothTakeDelay, engine::level::Range{0, 10000})
        .Field("InitialSpacing", &Checkout::InitialSpacing)
        .Field("Spacing", &Checkout::Spacing)
        .Field("SellAllAtOnce", &Checkout::SellAllAtOnce);
}
