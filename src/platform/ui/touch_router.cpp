#include "platform/ui/touch_router.h"

#include <limits>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void TouchRouter::Run(FrameStage) {
    Input& input = _engine.input();
    // A paused application has lost the screen (an ad covers it): its buttons take no touches.
    if (_engine.paused()) {
        _pressed = {};
        return;
    }
    if (input.GetMouseButtonDown(0)) {
        _pressed = Handle<Button>(ButtonAt(input.mousePosition()));
        if (_pressed) input.TakePointer();
    }
    if (!_pressed) return;
    // Off the button, under another one, or no longer pressable: no click from this touch.
    if (ButtonAt(input.mousePosition()) != _pressed.get()) {
        _pressed = {};
        return;
    }
    if (!input.GetMouseButtonUp(0)) return;
    Button& button = *_pressed;
    _pressed = {};
    _lastClicked = Handle<Button>(&button);
    ++_clickCount;
    button.Press();
}

Button* TouchRouter::ButtonAt(Vector2 pixels) const {
    Button* top = nullptr;
    int topOrder = std::numeric_limits<int>::min();
    // In hierarchy order, which is drawing order: a later button of the same order is on top.
    _engine.ForEachObjectOfType<Button>(false, [&](Button* button) {
        if (!button->IsPressable()) return;
        const GameObject& object = button->gameObject();
        if (const Graphic* graphic = object.GetComponent<Graphic>(); graphic && !graphic->raycastTarget) return;
        const RectTransform* rect = object.GetComponent<RectTransform>();
        const std::optional<Rect> onScreen = rect ? rect->screenRect() : std::nullopt;
        if (!onScreen || !(onScreen->width > 0) || !(onScreen->height > 0) || !onScreen->Contains(pixels)) return;
        const Canvas* canvas = Canvas::Nearest(object);  // there is one: the rectangle is on a canvas
        if (canvas->sortingOrder < topOrder) return;
        top = button;
        topOrder = canvas->sortingOrder;
    });
    return top;
}

}  // namespace engine
