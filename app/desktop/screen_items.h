#pragma once
// The screens as flat items: what the desktop client paints over the level, collected from the
// engine's screen interface data without any display. Positions are game pixels from the
// bottom-left corner of the screen (the pointer input's frame); colours carry the opacity of the
// canvas groups above them. Items come in drawing order: what lies in the world first (labels
// such as the panels' prices, sprite displays, rings and rectangles, projected through the main
// camera and drawn over the level without hiding behind it), then the screens by the sorting
// order of their canvas and in hierarchy order; held joysticks last.
//
// A warm collection allocates nothing: the canvases and groups above an object are carried down
// the walk, not looked up again for each object.

#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {
class Camera;
class Canvas;
class FloatingJoystick;
}  // namespace engine

namespace Desktop {

struct ScreenItem {
    enum class Type { Image, Text, Joystick, Ring, Rectangle };

    Type type = Type::Image;
    engine::Rect rect;  // for a joystick: the square around its rim
    engine::Color color;
    int sortingOrder = 0;

    // Image: the sprite's name (empty: a plain rectangle), valid until the next frame's logic
    // runs. The coin shows as a coin, any other sprite as a badge with rounded corners.
    std::string_view sprite;
    engine::Image::Type imageType = engine::Image::Type::Simple;
    engine::Image::FillMethod fillMethod = engine::Image::FillMethod::Radial360;
    float fillAmount = 1;

    // Text: the label's text, valid until the next frame's logic runs; with `richText` its tags
    // are read (inline sprites drawn, other tags left out).
    std::string_view text;
    bool richText = true;
    float fontSize = 0;  // game pixels

    // Joystick: the handle's offset from the centre, game pixels.
    engine::Vector2 handle;

    // Ring and Rectangle, lying in the world around the centre of `rect`: where one world unit
    // along the shape's local x and y axes goes on the screen from there, game pixels.
    engine::Vector2 axisX, axisY;
    float radius = 0, thickness = 0;  // Ring: world units; Rectangle: the outline's thickness
    float arcStart = 0, arcEnd = 0;   // Ring: radians, counter-clockwise from the local x axis
    engine::Vector2 size;             // Rectangle: width and height, world units
    bool dashed = false;              // Rectangle: a dashed outline, else filled
    float dash = 0, gap = 0;          // Rectangle, dashed: world units along the outline
    float dashOffset = 0;             // Rectangle, dashed: share of one dash and gap
};

// The sorting order of what lies in the world: under every canvas.
inline constexpr int kWorldOrder = -(1 << 30);

// The items of one frame; the buffer is kept from frame to frame.
class ScreenList {
public:
    void Collect(engine::Engine& engine);
    const std::vector<ScreenItem>& items() const { return _items; }

private:
    // What the objects above one object decide for it.
    struct Above {
        const engine::Canvas* root = nullptr;     // the canvas at the top of its tree
        const engine::Canvas* nearest = nullptr;  // the one nearest above it (its sorting order)
        bool canvasesEnabled = true;              // no switched-off canvas on the way
        float opacity = 1;                        // the product of the groups' opacities
    };
    void Visit(const engine::GameObject& object, Above above);
    // A label, sprite display or shape that lies in the world.
    void AddInWorld(const engine::Component& component);

    const engine::Camera* _camera = nullptr;  // the main camera of this collection, if any
    std::vector<ScreenItem> _items;
    std::vector<const engine::FloatingJoystick*> _joysticks;  // held ones, found while visiting
};

// The name of the money counter's coin sprite, drawn as a coin wherever it shows.
inline constexpr std::string_view kCoinSprite = "Coin";

}  // namespace Desktop
