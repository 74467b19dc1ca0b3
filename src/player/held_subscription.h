#pragma once
// A subscription kept by a component. Copying the component (cloning a template) gives the copy
// no subscription: each copy subscribes for itself when it is enabled.

#include <utility>

namespace Players {

template <class Subscription>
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

private:
    Subscription _subscription;
};

}  // namespace Players
