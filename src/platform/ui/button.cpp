/*
 * Decides whether a button can be pressed now, runs its click callbacks if so, and finds the
 * screen point where a finger would tap it.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_router.h"

namespace engine {

// The returned service is ignored: asking for it makes sure the touch router is there once a
// button is enabled.
void Button::OnEnable() { engine().Service<TouchRouter>(); }

std::optional<Vector2> Button::touchPoint() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const std::optional<Rect> onScreen = rect->screenRect();
    if (!onScreen) return std::nullopt;
    // A rectangle at (100, 40) sized 60 by 20 gives (130, 50).
    return onScreen->center();
}

bool Button::IsPressable() const {
    if (!isActiveAndEnabled() || !interactable) return false;
    const GameObject& object = gameObject();
    return CanvasGroup::IsInteractable(object) && CanvasGroup::BlocksRaycasts(object) && CanvasesEnabled(object);
}

bool Button::Press() {
    if (!IsPressable()) return false;
    // A callback may add or remove listeners, or destroy this very button.
    _listeners.InvokeGuarded("click callback", this);
    // Reads no member, as the button may be gone by now.
    return true;
}

}  // namespace engine
