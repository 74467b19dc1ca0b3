#pragma once
// A multicast callback: an immutable list of subscribers that adding and removing replace as a
// whole with an atomic compare-and-swap, so that two concurrent subscriptions cannot lose one
// another. A call runs on the list as it was when the call began: subscribing or unsubscribing
// from inside a subscriber takes effect at the next call.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/events/callback.h"

namespace Events {

template <class Signature>
class Subscribers;

template <class R, class... A>
class Subscribers<R(A...)> {
public:
    using Listener = Callback<R(A...)>;

    Subscribers() = default;
    Subscribers(const Subscribers&) = delete;
    Subscribers& operator=(const Subscribers&) = delete;

    // Appends; the same callback added twice runs twice. An empty callback is ignored.
    void Add(const Listener& call) {
        if (!call) return;
        Replace([&](const List* old) -> std::optional<List> {
            List next = old ? *old : List{};
            next.push_back(call);
            return next;
        });
    }

    // Removes the last subscription equal to `call`; false (and no change) when there is none.
    bool Remove(const Listener& call) {
        return Replace([&](const List* old) -> std::optional<List> {
            if (!old) return std::nullopt;
            for (std::size_t i = old->size(); i-- > 0;) {
                if (!((*old)[i] == call)) continue;
                List next = *old;
                next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
                return next;
            }
            return std::nullopt;
        });
    }

    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        auto list = _list.load();
        return list ? list->size() : 0;
    }
    void Clear() { _list.store(nullptr); }

    // Runs every live subscriber in subscription order; a subscriber's exception stops the call.
    // Returns the value of the last one that ran, or empty when none ran.
    auto Invoke(A... args) const {
        auto list = _list.load();
        if constexpr (std::is_void_v<R>) {
            if (!list) return;
            for (const Listener& call : *list)
                if (call.IsLive()) call(args...);
        } else {
            std::optional<R> last;
            if (!list) return last;
            for (const Listener& call : *list)
                if (call.IsLive()) last = call(args...);
            return last;
        }
    }

private:
    using List = std::vector<Listener>;

    // `make` builds the replacement from the current list, or returns empty for "no change".
    template <class F>
    bool Replace(F&& make) {
        std::shared_ptr<const List> current = _list.load();
        for (;;) {
            std::optional<List> next = make(current.get());
            if (!next) return false;
            auto replacement = next->empty() ? nullptr : std::make_shared<const List>(std::move(*next));
            if (_list.compare_exchange_weak(current, replacement)) return true;
        }
    }

    std::atomic<std::shared_ptr<const List>> _list;
};

}  // namespace Events
