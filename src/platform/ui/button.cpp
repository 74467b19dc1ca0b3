#include "platform/ui/button.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_router.h"

namespace engine {

Button::ListenerId Button::AddListener(Callback callback) {
    const ListenerId id = _nextId++;
    _listeners.push_back({id, std::move(callback)});
    return id;
}

bool Button::RemoveListener(ListenerId id) {
    return std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; }) > 0;
}

void Button::OnEnable() { engine().Service<TouchRouter>(); }

std::optional<Vector2> Button::touchPoint() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const std::optional<Rect> onScreen = rect->screenRect();
    if (!onScreen) return std::nullopt;
    return onScreen->center();
}

bool Button::IsPressable() const {
    if (!isActiveAndEnabled() || !interactable) return false;
    const GameObject& object = gameObject();
    return CanvasGroup::IsInteractable(object) && CanvasGroup::BlocksRaycasts(object) && CanvasesEnabled(object);
}

bool Button::Press() {
    if (!IsPressable()) return false;
    // A callback may add or remove listeners, or destroy this very button: work on a copy and
    // keep what the log needs.
    const std::vector<Listener> listeners = _listeners;
    const Handle<GameObject> owner(&gameObject());
    for (const Listener& l : listeners) {
        if (!l.callback) continue;
        try {
            l.callback();
        } catch (const std::exception& e) {
            Log::Error(std::string("Button click callback failed: ") + e.what(), owner.get());
        } catch (...) {
            Log::Error("Button click callback failed with an unknown exception", owner.get());
        }
    }
    return true;
}

}  // namespace engine
