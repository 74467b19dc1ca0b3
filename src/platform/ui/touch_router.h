#pragma once
// Routes the pointer to the screen interface's buttons, in the frame's input stage, as phones do:
// a touch that goes down on a button belongs to it (the touch is marked taken, so the joystick
// leaves it alone); releasing it over that same button clicks it; moving off the button cancels
// the click for the rest of the touch. While the application is paused (an ad covers the
// screen), no touch reaches a button.
//
// A touch lands on the top button under it that could be pressed (see Button::IsPressable), with
// a RectTransform on a screen-space canvas and no graphic on its object that is switched out of
// touches (Graphic::raycastTarget). The top one is the one on the canvas of the highest sorting
// order; within one order, the one drawn last (later in the hierarchy).

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"

namespace engine {

class TouchRouter final : public EngineService {
public:
    // In the input stage, ahead of the controls: the joystick must see the touch already taken.
    explicit TouchRouter(Engine& engine) : EngineService{FrameStage::Input}, _engine(engine) {}

    void Run(FrameStage stage) override;

    // The button that a touch at `pixels` (from the bottom-left corner of the screen) lands on.
    Button* ButtonAt(Vector2 pixels) const;

    // Clicks made by touches so far, and the button of the last one (null once it is gone).
    std::uint64_t clickCount() const { return _clickCount; }
    Button* lastClicked() const { return _lastClicked.get(); }

private:
    Engine& _engine;
    Handle<Button> _pressed;  // the button the current touch went down on, until it moves off
    Handle<Button> _lastClicked;
    std::uint64_t _clickCount = 0;
};

}  // namespace engine
