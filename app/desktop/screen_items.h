#pragma once
// The screens as flat items: what the desktop client paints over the level, collected from the
// engine's screen interface data without any display. Positions are game pixels from the
// bottom-left corner of the screen (the pointer input's frame); colours carry the opacity of the
// canvas groups above them. Items come in drawing order: by the sorting order of their canvas,
// then in hierarchy order; held joysticks last.

#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {
class FloatingJoystick;
}

namespace Desktop {

struct ScreenItem {
    enum class Type { Image, Text, Joystick };

    Type type = Type::Image;
    engine::Rect rect;  // for a joystick: the square around its rim
    engine::Color color;
    int sortingOrder = 0;

    // Image: a named sprite shows as a badge with rounded corners, a plain image as a rectangle.
    bool hasSprite = false;
    engine::Image::Type imageType = engine::Image::Type::Simple;
    engine::Image::FillMethod fillMethod = engine::Image::FillMethod::Radial360;
    float fillAmount = 1;

    // Text: the label's rich text, valid until the next frame's logic runs.
    std::string_view text;
    float fontSize = 0;  // game pixels

    // Joystick: the handle's offset from the centre, game pixels.
    engine::Vector2 handle;
};

// The items of one frame; the buffer is kept from frame to frame.
class ScreenList {
public:
    void Collect(engine::Engine& engine);
    const std::vector<ScreenItem>& items() const { return _items; }

private:
    void Visit(const engine::GameObject& object);

    std::vector<ScreenItem> _items;
    std::vector<const engine::FloatingJoystick*> _joysticks;  // held ones, found while visiting
};

}  // namespace Desktop
