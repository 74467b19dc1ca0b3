/*
 * Moves bills through three stages: in flight, lying in CashList, and collected but waiting for
 * payout in _pending. AddCash takes a bill from the pool and lists it when its flight ends, and
 * Update keeps listed bills gliding to their grid places. OnTriggerStay counts time and requests
 * an ad whose callback runs CollectAllCash, which empties CashList and passes the bills to Raise
 * one after another. Raise pays the value through CoinUI and shrinks the bill away. The pending
 * records are shared with the delayed calls, so a payout can outlive the pile.
 */
#include "shop/cash_stack.h"

#include <random>

#include "foundation/helpers/helper_functions.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/timing/delay_invoker.h"
#include "foundation/tweens/path_shortcuts.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/physics/collider.h"
#include "platform/sdk/publisher.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "shop/coin_ui.h"
#include "shop/development_shortcuts.h"

using engine::Handle;
using engine::Vector3;

CashStack::CashStack(const CashStack& other)
    : Component(other),
      TriggerListener(other),
      CashTemplate(other.CashTemplate),
      StackSize(other.StackSize),
      StackDistanceModifier(other.StackDistanceModifier),
      StackHeightModifier(other.StackHeightModifier),
      CashValue(other.CashValue),
      CashCollectDelay(other.CashCollectDelay),
      Collectable(other.Collectable) {}

void CashStack::Awake() {
    // Place divides by both sizes after cutting them to whole numbers, so a value below 1 would
    // make it divide by zero.
    if (StackSize.x < 1 || StackSize.y < 1) {
        engine::Log::Error(Name() + ": StackSize must be at least (1, 1); using 1 where it is smaller", &gameObject());
        StackSize = {std::max(StackSize.x, 1.0f), std::max(StackSize.y, 1.0f)};
    }
    // Made at load, so that piles of up to kBillsKept bills are laid out and collected without
    // allocating; a larger pile grows the lists. Coins not raised yet may wait from the collection
    // before, hence twice as many pending.
    CashList.reserve(kBillsKept);
    _pending.reserve(2 * kBillsKept);
    _spareCoins.reserve(2 * kBillsKept);
    while (_spareCoins.size() < kBillsKept) _spareCoins.push_back(std::make_shared<PendingCoin>());
}

// Fills a row along z first, then the next column along x, then a new layer. With StackSize (2, 3)
// a layer holds 6 bills, so k = 7 gives layer 1, column 0, row 1: with the default distances, an
// offset of (0, 0.1, 0.35) from the pile.
Vector3 CashStack::Place(int k) const {
    const int x = static_cast<int>(StackSize.x), y = static_cast<int>(StackSize.y);
    const int layer = k / (x * y), column = (k % (x * y)) / y, row = k % y;
    return transform().position() + Vector3(static_cast<float>(column) * StackDistanceModifier.x,
                                            static_cast<float>(layer) * StackHeightModifier,
                                            static_cast<float>(row) * StackDistanceModifier.y);
}

void CashStack::AddCash(Vector3 position) {
    Cash* bill = Pooling::PoolShortcuts::Retrieve(CashTemplate.get(), Cash::kPoolName, position + Vector3::up());
    if (!bill) return;
    engine::Transform& t = bill->transform();
    t.SetParent(nullptr, true);
    BezierShortcut::DOBezier(t, transform().position(), 4, 0.75f, 0, false)
        .OnComplete([self = Handle<CashStack>(this), bill = Handle<Cash>(bill)] {
            if (!self || !bill) return;
            // The bill joins the list on landing, not at the throw, so one still in the air is
            // neither pulled into the grid nor collected.
            self->CashList.push_back(bill);
            Handle<engine::Transform> landed(bill->transform());
            engine::Tweens::Sequence()
                .AppendInterval(0.3f)
                .Append(engine::DOScale(*landed, Vector3(1, 1.1f, 1), 0.2f))
                .Append(engine::DOScale(*landed, Vector3::one(), 0.2f))
                .SetTarget(*landed);
        });
}

void CashStack::SetStackPositions() {
    // Bills destroyed elsewhere leave the list first. The loop can then dereference each handle,
    // and the bills above a gap move down to close it, since the index alone decides the place.
    std::erase_if(CashList, [](const Handle<Cash>& c) { return !c; });
    for (std::size_t k = 0; k < CashList.size(); ++k) {
        engine::Transform& t = CashList[k]->transform();
        t.SetRotation(engine::Quaternion::identity());
        _glide.To(t, Place(static_cast<int>(k)));
    }
    _glide.Prune();
}

void CashStack::Update() {
    SetStackPositions();
    if constexpr (Shop::kDevelopmentShortcuts)
        if (engine().input().GetKeyDown(engine::KeyCode::H)) AddCash(Vector3::zero());
}

void CashStack::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player") || !Collectable) return;
    if (_collectTimer >= CashCollectDelay)
        engine::Publisher::ShowInterstitial(
            [self = Handle<CashStack>(this)] {
                if (!self) return;
                self->CollectAllCash();
                self->_collectTimer = 0;
            },
            -1.0f, false);
    // Time is added after the test, so reaching CashCollectDelay takes effect on the next call.
    _collectTimer += engine().time().deltaTime;
}

void CashStack::CollectAllCash() {
    // Raised coins that no delayed call holds any more serve again.
    for (const auto& p : _pending)
        if (p->raised && p.use_count() == 1) _spareCoins.push_back(p);
    // A raised coin that a delayed call still holds is dropped here without becoming a spare; it
    // is freed when that call lets go. Reusing it earlier would put a new bill's data into a
    // record the old call can still reach.
    std::erase_if(_pending, [](const auto& p) { return p->raised; });
    std::erase_if(CashList, [](const Handle<Cash>& c) { return !c; });
    const int count = static_cast<int>(CashList.size());
    for (int n = 0; n < count; ++n) {
        // Counts from the end of the list for newest first. With 4 bills, index 3 is raised at
        // once and indices 2, 1 and 0 follow after 0.05, 0.10 and 0.15 s.
        const Handle<Cash>& bill = CashList[static_cast<std::size_t>(count - 1 - n)];
        const PendingCoin coin{bill, bill->transform().position(), CashValue};
        std::shared_ptr<PendingCoin> pending;
        if (_spareCoins.empty()) {
            pending = std::make_shared<PendingCoin>(coin);
        } else {
            pending = std::move(_spareCoins.back());
            _spareCoins.pop_back();
            *pending = coin;
        }
        _pending.push_back(pending);
        if (n == 0)
            Raise(*pending);
        else
            // Not owned by the pile: a scene load must not drop money already collected.
            DelayInvoker::DODelay(0.05f * static_cast<float>(n), [pending] { Raise(*pending); });
    }
    if (count > 0) engine::Haptics::MediumImpact();
    Collected[0] += count;
    // Emptied before the delayed raises run, so the layout stops steering these bills and the next
    // collection cannot count them again.
    CashList.clear();
}

// The raised flag makes a second call harmless: on quit a coin is raised early, and its delayed
// call, should it still run, then pays nothing.
void CashStack::Raise(PendingCoin& pending) {
    if (pending.raised) return;
    pending.raised = true;
    Cash* bill = pending.bill.get();
    const float r = engine::Random::Range(0.0f, 0.3f);
    // If the bill no longer exists, the coin starts from the place stored at collection. The same
    // random amount goes on all three axes, so coins spread along one diagonal by up to 0.3 units
    // per axis.
    const Vector3 from = (bill ? bill->transform().position() : pending.position) + Vector3(r, r, r);
    CoinUI::CollectCoin(from, pending.value);
    if (!bill) return;
    engine::Transform& t = bill->transform();
    engine::DOScale(t, 0.0f, 0.25f).OnComplete([bill = pending.bill] {
        if (!bill) return;
        // Full size is restored before the bill is switched off, because switching it off puts it
        // into the pool and the next user would otherwise get a bill of scale 0.
        bill->transform().SetLocalScale(Vector3::one());
        Utility::HelperFunctions::DisableGO(bill.get());
    });
}

void CashStack::OnApplicationQuit() {
    for (const auto& pending : _pending) Raise(*pending);
    _pending.clear();
}

void CashStack::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<CashStack>("CashStack")
        .Field("CashTemplate", &CashStack::CashTemplate)
        .Field("StackSize", &CashStack::StackSize, engine::level::Range{1, 1000})
        .Field("StackDistanceModifier", &CashStack::StackDistanceModifier)
        .Field("StackHeightModifier", &CashStack::StackHeightModifier)
        .Field("CashValue", &CashStack::CashValue)
        .Field("CashCollectDelay", &CashStack::CashCollectDelay, engine::level::Range{0, 10000})
        .Field("Collectable", &CashStack::Collectable);
}
