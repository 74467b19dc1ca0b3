#pragma once
// Buttons. A front end (on a tap), a test or the autopilot presses one with Press(); the click
// callbacks run only when a player could have pressed it at that moment.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class Button final : public Component {
public:
    using ListenerId = std::uint64_t;
    using Callback = std::function<void()>;

    // The button's own switch; canvas groups above it can also make it inert.
    bool interactable = true;

    // Callbacks run in the order they were added.
    ListenerId AddListener(Callback callback);
    // False when no listener has that id.
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t listenerCount() const { return _listeners.size(); }

    // Could a press land now? Not when the button is disabled or its object is off, when the
    // button is not interactable, when a canvas group above it is not interactable or lets
    // touches through (a closed screen group), or when a canvas above it is switched off.
    bool IsPressable() const;
    // Runs every click callback when pressable and answers whether it did. The callbacks of this
    // press are the ones listed when it began; one that throws is logged with the button's object
    // and the others still run.
    bool Press();

private:
    struct Listener {
        ListenerId id;
        Callback callback;
    };
    std::vector<Listener> _listeners;
    ListenerId _nextId = 1;
};

}  // namespace engine
