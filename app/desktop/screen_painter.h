#pragma once
// Paints the screen items (screen_items.h) with Dear ImGui's draw lists, under every ImGui
// window: rectangles and badges for images and sprite displays (partly filled ones as bars or
// pies, the coin sprite as a coin), rich text with its inline sprites drawn as coins, rings and
// rectangles lying in the world, the floating joystick. A warm
// frame allocates nothing here: texts are drawn run by run from the labels' own characters. Needs a current ImGui
// context from construction on; no ImGui widget is used, so nothing here takes input.

#include <string_view>
#include <vector>

#include "app/desktop/screen_items.h"

struct ImFont;

namespace Desktop {

// How game pixels (bottom-left origin) map onto the window's pixels (top-left origin).
struct ScreenFrame {
    float scale = 1;       // window pixels per game pixel
    float gameHeight = 0;  // game pixels
};

class ScreenPainter {
public:
    // Adds the fonts to ImGui's atlas: ImGui's own (the default, for the developer overlay) and a
    // large one for the game's texts, drawn scaled to each label's size.
    ScreenPainter();

    void Paint(const std::vector<ScreenItem>& items, ScreenFrame frame) const;
    // A line across the middle of the window, over everything (the pause notice).
    void Banner(const char* text) const;

private:
    void PaintImage(const ScreenItem& item, ScreenFrame frame) const;
    void PaintText(const ScreenItem& item, ScreenFrame frame) const;
    void PaintJoystick(const ScreenItem& item, ScreenFrame frame) const;
    void PaintRing(const ScreenItem& item, ScreenFrame frame) const;
    void PaintRectangle(const ScreenItem& item, ScreenFrame frame) const;

    ImFont* _font = nullptr;
};

}  // namespace Desktop
