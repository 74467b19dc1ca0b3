#pragma once
// The layout and motion that both carried stacks share: items jump onto the stack with a short
// bounce; once settled they stand in a column above the anchor (`Parent`) at a fixed height step
// and follow its sideways movement with a lag that grows with height; a full sign shows above
// the top item and pulses while the stack is at its limit.
//
// An item is in the list from the moment it is accepted, also while it still jumps, and the
// list's count is the stack's count for every rule. The stack decides nothing about which item
// leaves: callers pick items from `Stack.StackItemList` and animate them away.
//
// Timing: the jump takes 0.25 s, the bounce 2 x 0.25 s, so an accepted item settles 0.75 s after
// TryAdd. The layout runs each frame; the trailing moves advance on physics steps. Heights and
// rotations of settled items are written every frame, so only x and z carry the lag.

#include <vector>

#include "foundation/helpers/room.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "stacks/stack_repository.h"

template <class T, class Repository>
class StackControllerBase : public engine::Component {
public:
    int StackLimit = 10;          // capacity, in items of every kind together
    float InitialSpacing = 0.5f;  // height of the bottom item above the anchor, world units
    float Spacing = 0.4f;         // height step from one item to the next, world units
    // Settled items above LerpStartingIndex trail the item below them (true) or sit exactly on
    // it (false).
    bool IsLerping = true;
    float LerpDelay = 0.1f;  // seconds: base duration of a trailing move
    // The pulse of ScaleStack: widening factor of x and y, seconds per item, seconds between items.
    float ScaleAmount = 1.2f;
    float ScaleDuration = 0.4f;
    float ScaleDelay = 0.05f;
    int LerpStartingIndex = 0;  // items at this index or below never trail
    Repository Stack;
    engine::Handle<engine::Transform> Parent;           // the anchor on the carrier
    engine::Handle<engine::GameObject> MaxStackSprite;  // the full sign

    // False when the stack is full (nothing changes); otherwise the item jumps on, is on top of
    // the list at once, and true.
    bool TryAdd(T* item) {
        if (!item) return false;
        const int n = Count();
        if (n >= StackLimit) return false;
        stack_access::SetCanLerp(*item, false);
        engine::Transform& t = item->transform();
        t.SetParent(Parent.get(), true);
        Jump(*item, n);
        Stack.AddStackItem(item);
        return true;
    }
    void Add(T* item) { Stack.AddStackItem(item); }
    void Remove(T* item) { Stack.RemoveStackItem(item); }
    void Deliver(T* item) { Stack.DeliverStackItem(item); }
    void Spawn(T* item) { Stack.SpawnStackItem(item); }

    // A pulse running down the stack from the top item, widening x and y.
    void ScaleStack() {
        engine::Sequence sequence = engine::Tweens::Sequence();
        const int count = Count();
        for (int k = 0; k < count; ++k) {
            T* item = Stack.StackItemList[static_cast<std::size_t>(count - 1 - k)].get();
            if (!item) continue;
            engine::Transform& t = item->transform();
            float at = ScaleDelay * static_cast<float>(k);
            const float settle = t.localScale() == engine::Vector3::one() ? 0.0f : ScaleDuration / 6;
            sequence.Insert(at, engine::DOScale(t, 1.0f, settle));
            at += settle;
            sequence.Insert(at, engine::DOScale(t, engine::Vector3(ScaleAmount, ScaleAmount, 1), ScaleDuration * 0.5f));
            at += ScaleDuration * 0.5f;
            sequence.Insert(at, engine::DOScale(t, 1.0f, ScaleDuration * 0.5f));
        }
        sequence.SetTarget(*this);
    }

    // Each settled item at its layout height (x and z untouched).
    void SetStackPositions() {
        if (!Parent) return;
        const float base = Parent->position().y + InitialSpacing;
        for (std::size_t i = 0; i < Stack.StackItemList.size(); ++i) {
            T* item = Stack.StackItemList[i].get();
            if (!item || !stack_access::CanLerpOf(*item)) continue;
            engine::Vector3 p = item->transform().position();
            p.y = base + Spacing * static_cast<float>(i);
            item->transform().SetPosition(p);
        }
    }
    // Each settled item turned as the anchor.
    void SetStackRotations() {
        if (!Parent) return;
        const engine::Quaternion rotation = Parent->rotation();
        for (const auto& handle : Stack.StackItemList)
            if (T* item = handle.get(); item && stack_access::CanLerpOf(*item)) item->transform().SetRotation(rotation);
    }

    int Count() const { return Stack.Count(); }

protected:
    void Awake() override { Utility::KeepRoomFor(Stack.StackItemList, StackLimit); }
    void Start() override {
        if (!Parent)
            engine::Log::Warning(Name() + ": the stack has no anchor (Parent); it keeps no layout", &gameObject());
        if (!MaxStackSprite)
            engine::Log::Warning(Name() + ": the stack has no full sign (MaxStackSprite)", &gameObject());
    }
    void Update() override {
        std::erase_if(Stack.StackItemList, [](const engine::Handle<T>& h) { return !h; });
        SetStackPositions();
        SetStackRotations();
        LerpStack();
        UpdateMaxStackSprite();
    }
    // Whether the follow step removes the running animations of a settled item.
    virtual bool ClearsSettledAnimations() const = 0;

    bool Carries(const engine::Handle<T>& item) const { return item && Stack.Contains(item.get()); }

private:
    engine::Vector3 LocalTarget(int n) const {
        return n == 0 ? engine::Vector3::zero()
                      : engine::Vector3::up() * (InitialSpacing + Spacing * static_cast<float>(n));
    }
    engine::Handle<StackControllerBase> Self() { return engine::Handle<StackControllerBase>(this); }

    // The jump onto the stack as one timeline on the item: the move to its place, the landing
    // (in place again with the spacing of that moment, turned as the anchor), the bounce, and the
    // settling (off the anchor, placed by the layout from then on). An item taken off meanwhile
    // belongs to its taker, who animates it: the stack lets it go.
    void Jump(T& item, int n) {
        engine::Transform& t = item.transform();
        auto self = Self();
        auto handle = engine::Handle<T>(&item);
        auto stillCarried = [self, handle] {
            if (self && self->Carries(handle)) return true;
            if (handle) engine::Tweens::Kill(handle->transform());
            return false;
        };
        engine::Tweens::Sequence()
            .Append(engine::DOLocalMove(t, LocalTarget(n), 0.25f))
            .AppendCallback([self, handle, n, stillCarried] {
                if (!stillCarried()) return;
                engine::Transform& landed = handle->transform();
                landed.SetLocalPosition(self->LocalTarget(n));
                if (self->Parent) landed.SetRotation(self->Parent->rotation());
            })
            .Append(engine::DOScale(t, 1.1f, 0.25f))
            .Append(engine::DOScale(t, 1.0f, 0.25f))
            .AppendCallback([handle, stillCarried] {
                if (!stillCarried()) return;
                engine::Transform& settled = handle->transform();
                settled.SetLocalScale(engine::Vector3::one());
                settled.SetParent(nullptr, true);
                stack_access::SetCanLerp(*handle, true);
            })
            .SetTarget(t);
    }

    // Each settled item trails the one below it (or the anchor), as that one stands after its
    // own step of this frame.
    void LerpStack() {
        if (!Parent) return;
        const bool clears = ClearsSettledAnimations();
        for (std::size_t i = 0; i < Stack.StackItemList.size(); ++i) {
            T* item = Stack.StackItemList[i].get();
            if (!item || !stack_access::CanLerpOf(*item)) continue;
            const engine::Vector3 leader =
                i == 0 ? Parent->position() : Stack.StackItemList[i - 1]->transform().position();
            engine::Transform& t = item->transform();
            if (clears) engine::Tweens::Kill(t);
            if (static_cast<int>(i) > LerpStartingIndex && IsLerping) {
                const float duration = 0.005f * static_cast<float>(i) + LerpDelay;
                engine::DOMoveX(t, leader.x, duration).SetUpdate(engine::UpdateType::Fixed);
                engine::DOMoveZ(t, leader.z, duration).SetUpdate(engine::UpdateType::Fixed);
            } else {
                const engine::Vector3 p = t.position();
                t.SetPosition({leader.x, p.y, leader.z});
            }
        }
    }

    // Grows and pulses while full, shrinks away otherwise; 2 units above the top item.
    void UpdateMaxStackSprite() {
        engine::GameObject* sign = MaxStackSprite.get();
        if (!sign) return;
        engine::Transform& t = sign->transform();
        const int count = Count();
        if (!sign->activeSelf() && count >= StackLimit) {
            engine::Tweens::Kill(t);
            _signHide = {};
            sign->SetActive(true);
            engine::DOScale(t, 0.5f, 0.5f).OnComplete([handle = engine::Handle<engine::Transform>(&t)] {
                if (handle) engine::DOScale(*handle, 0.6f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
            });
        } else if (sign->activeSelf() && count < StackLimit && !_signHide.IsActive()) {
            engine::Tweens::Kill(t);
            _signHide = engine::DOScale(t, 0.0f, 0.5f).OnComplete([handle = MaxStackSprite] {
                if (handle) handle->SetActive(false);
            });
        }
        if (count == 0) {
            t.SetPosition(engine::Vector3::zero());
        } else if (T* top = Stack.StackItemList.back().get()) {
            t.SetPosition(top->transform().position() + engine::Vector3::up() * 2.0f);
        }
    }

    engine::Tween _signHide;  // the sign's shrink while it runs
};
