#pragma once
// Buttons. Touches reach them through the touch router (platform/ui/touch_router.h) in the
// frame's input stage: the front end, the tests and the autopilot tap a button where it shows on
// the screen. Press() is for code that means to click it; the click callbacks run only when a
// player could have pressed it at that moment.

#include <functional>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/subscriber_list.h"

namespace engine {

class Button final : public Component {
public:
    using Callback = std::function<void()>;

    // The button's own switch; canvas groups above it can also make it inert.
    bool interactable = true;

    // Callbacks run in the order they were added, each until its token goes. A copy of the
    // button starts without listeners.
    Subscription AddListener(Callback callback) { return _listeners.Subscribe(std::move(callback)); }
    // A listener for the button's whole life, wired in with the scene; the button holds its
    // token. A copy of the button starts without it.
    void AddPersistentListener(Callback callback) { _persistent.Add(AddListener(std::move(callback))); }
    void RemoveAllListeners() { _listeners.Clear(); }
    std::size_t listenerCount() const { return _listeners.Count(); }

    // Could a press land now? Not when the button is disabled or its object is off, when the
    // button is not interactable, when a canvas group above it is not interactable or lets
    // touches through (a closed screen group), or when a canvas above it is switched off.
    bool IsPressable() const;
    // Runs every click callback when pressable and answers whether it did. The callbacks of this
    // press are the ones listed when it began; one that throws is logged with the button's object
    // and the others still run.
    bool Press();

    // Where a finger taps the button: the middle of its screen rectangle. Empty when it has no
    // RectTransform or is on no screen-space canvas.
    std::optional<Vector2> touchPoint() const;

protected:
    void OnEnable() override;

private:
    SubscriberList<> _listeners;
    Subscriptions _persistent;
};

}  // namespace engine
