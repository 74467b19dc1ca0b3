#pragma once
// A class-wide list of callbacks told synchronously, in subscription order. Subscribing returns
// a token that unsubscribes when it goes; a callback removed while the list is being told is not
// called any more, one added meanwhile waits for the next time.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Managers {

template <class... Args>
class SubscriberList {
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<std::function<void(Args...)>> callback;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        void Remove(std::uint64_t id) {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
    };

public:
    // Ends its subscription when destroyed or reset; empty tokens do nothing. Move only.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept
            : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                _state = std::move(other._state);
                _id = std::exchange(other._id, 0);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }

        void Reset() {
            if (auto state = _state.lock()) state->Remove(_id);
            _state.reset();
            _id = 0;
        }
        // True while the callback is on a list (a cleared list ends every subscription).
        bool active() const {
            auto state = _state.lock();
            if (!state) return false;
            for (const Entry& e : state->entries)
                if (e.id == _id) return true;
            return false;
        }

    private:
        friend class SubscriberList;
        Subscription(std::weak_ptr<State> state, std::uint64_t id) : _state(std::move(state)), _id(id) {}
        std::weak_ptr<State> _state;
        std::uint64_t _id = 0;
    };

    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> callback) {
        const std::uint64_t id = _state->nextId++;
        _state->entries.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(callback))});
        return Subscription(_state, id);
    }

    void Invoke(Args... args) const {
        // The callbacks may subscribe and unsubscribe: walk a snapshot and skip removed ones.
        const std::shared_ptr<State> keep = _state;
        const std::vector<Entry> snapshot = keep->entries;
        for (const Entry& e : snapshot) {
            bool stillThere = false;
            for (const Entry& live : _state->entries)
                if (live.id == e.id) {
                    stillThere = true;
                    break;
                }
            if (stillThere && *e.callback) (*e.callback)(args...);
        }
    }

    std::size_t Count() const { return _state->entries.size(); }
    // Drops every subscription; outstanding tokens become inert.
    void Clear() { _state = std::make_shared<State>(); }

private:
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Managers
