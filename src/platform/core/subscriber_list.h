#pragma once
// The one way to subscribe: a list of callbacks told synchronously in subscription order, and the
// token that ends a subscription when it goes. The engine's scene-loaded listeners, button clicks,
// the navigation agent's before-path-search callbacks and the game's class-wide events are such
// lists.
//
// Re-entrancy: a callback removed while the list is being told is not called any more, nor are
// the rest after a Clear(); one added meanwhile waits for the next time. A list destroyed while
// it is being told (a button destroyed by its own click callback) finishes the telling with the
// callbacks listed when it began.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/guarded_call.h"
#include "platform/core/scratch_stack.h"

namespace engine {

namespace detail {
// The part of a list that its tokens reach.
class SubscriptionSource {
public:
    virtual void Unsubscribe(std::uint64_t id) = 0;
    virtual bool Subscribed(std::uint64_t id) const = 0;

protected:
    ~SubscriptionSource() = default;
};
}  // namespace detail

// Ends its subscription when destroyed or reset; an empty token, or one whose list has gone or
// been cleared, does nothing. Move only.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept : _source(std::move(other._source)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _source = std::move(other._source);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto source = _source.lock()) source->Unsubscribe(_id);
        _source.reset();
        _id = 0;
    }
    // True while the callback is on its list.
    bool active() const {
        auto source = _source.lock();
        return source && source->Subscribed(_id);
    }
    explicit operator bool() const { return active(); }

private:
    template <class...>
    friend class SubscriberList;
    Subscription(std::weak_ptr<detail::SubscriptionSource> source, std::uint64_t id)
        : _source(std::move(source)), _id(id) {}
    std::weak_ptr<detail::SubscriptionSource> _source;
    std::uint64_t _id = 0;
};

// A subscription kept by a component. A copy of the component (a clone of a template) gets no
// subscription: each copy subscribes for itself.
class HeldSubscription {
public:
    HeldSubscription() = default;
    HeldSubscription(const HeldSubscription&) {}
    HeldSubscription& operator=(const HeldSubscription&) = delete;
    HeldSubscription& operator=(Subscription subscription) {
        _subscription = std::move(subscription);
        return *this;
    }
    void Reset() { _subscription.Reset(); }
    bool active() const { return _subscription.active(); }

private:
    Subscription _subscription;
};

// The same for several subscriptions.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions&) = delete;
    void Add(Subscription token) { _tokens.push_back(std::move(token)); }
    // Ends every subscription held.
    void Clear() { _tokens.clear(); }
    std::size_t size() const { return _tokens.size(); }

private:
    std::vector<Subscription> _tokens;
};

template <class... Args>
class SubscriberList {
    struct Slot {
        std::uint64_t id;
        std::function<void(Args...)> callback;
        bool live = true;
    };
    struct State final : detail::SubscriptionSource {
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t nextId = 1;
        ScratchStack<std::shared_ptr<Slot>> snapshots;  // one per telling in progress
        // Slots of ended subscriptions, kept for later ones so that subscribing allocates nothing
        // once warm. A spare that a telling in progress still holds in its snapshot is not taken
        // (nor its callback let go, which may be running): only one held here alone is free.
        std::vector<std::shared_ptr<Slot>> spares;
        void Unsubscribe(std::uint64_t id) override {
            for (auto it = slots.begin(); it != slots.end(); ++it)
                if ((*it)->id == id) {
                    (*it)->live = false;
                    spares.push_back(std::move(*it));
                    slots.erase(it);
                    ReleaseSpareCallbacks();
                    return;
                }
        }
        // Lets go of what the callbacks of free spares hold.
        void ReleaseSpareCallbacks() {
            for (const auto& spare : spares)
                if (spare->callback && spare.use_count() == 1) spare->callback = nullptr;
        }
        std::shared_ptr<Slot> FreeSlot() {
            for (auto it = spares.begin(); it != spares.end(); ++it)
                if (it->use_count() == 1) {
                    std::shared_ptr<Slot> slot = std::move(*it);
                    spares.erase(it);
                    return slot;
                }
            return std::make_shared<Slot>();
        }
        bool Subscribed(std::uint64_t id) const override {
            for (const auto& slot : slots)
                if (slot->id == id) return true;
            return false;
        }
        void EndAll() {
            for (const auto& slot : slots) slot->live = false;
            slots.clear();
            spares.clear();
        }
    };

public:
    using Subscription = engine::Subscription;

    SubscriberList() = default;
    // A copy (of a cloned component, say) starts without subscribers: they subscribed to the
    // original.
    SubscriberList(const SubscriberList&) : SubscriberList() {}
    SubscriberList(SubscriberList&& other) : _state(std::exchange(other._state, std::make_shared<State>())) {}
    SubscriberList& operator=(const SubscriberList&) = delete;
    // Ends this list's subscriptions and takes over the other's.
    SubscriberList& operator=(SubscriberList&& other) {
        if (this != &other) {
            _state->EndAll();
            _state = std::exchange(other._state, std::make_shared<State>());
        }
        return *this;
    }

    // An empty callback is listed but never called.
    Subscription Subscribe(std::function<void(Args...)> callback) {
        const std::uint64_t id = _state->nextId++;
        std::shared_ptr<Slot> slot = _state->FreeSlot();
        *slot = Slot{id, std::move(callback)};
        _state->slots.push_back(std::move(slot));
        _state->ReleaseSpareCallbacks();
        return Subscription(std::weak_ptr<detail::SubscriptionSource>(_state), id);
    }

    // Tells every subscriber; what a callback throws goes on to the caller.
    void Invoke(Args... args) const {
        ForEachLive([&](Slot& slot) { slot.callback(args...); });
    }
    // Tells every subscriber through GuardedCall: one that throws is logged as a failure of
    // `what` on `who`, and the others are still told.
    void InvokeGuarded(const char* what, const Object* who, Args... args) const {
        const CallSubject subject(who);  // a callback may destroy it
        ForEachLive([&](Slot& slot) { GuardedCall(what, subject, [&] { slot.callback(args...); }); });
    }

    std::size_t Count() const { return _state->slots.size(); }
    bool empty() const { return _state->slots.empty(); }
    // Ends every subscription; outstanding tokens become inert.
    void Clear() { _state->EndAll(); }

private:
    template <class F>
    void ForEachLive(F&& call) const {
        if (_state->slots.empty()) return;
        // The callbacks may subscribe, unsubscribe, clear or destroy the list: walk a snapshot
        // and skip what has been removed since. The state (with the snapshot's storage) is held
        // until the end, in case the list goes.
        const std::shared_ptr<State> state = _state;
        const auto snapshot = state->snapshots.Borrow();
        snapshot->assign(state->slots.begin(), state->slots.end());
        for (const auto& slot : *snapshot)
            if (slot->live && slot->callback) call(*slot);
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
