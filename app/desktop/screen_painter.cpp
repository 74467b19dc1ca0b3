/*
 * Turns a frame's screen items into Dear ImGui draw calls in list order, so a later item covers an
 * earlier one. Paint hands each item to the painting method for its type, and these convert game
 * pixels to window pixels through ToWindow, which also flips the y axis. Items go to the
 * background draw list, the banner to the foreground one. Shapes lying in the world are worked out
 * in world units along their own axes and reach the window through InPlane. The constructor must
 * have run inside an ImGui context first, since it picks the font that the text methods use.
 */
#include "app/desktop/screen_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "platform/ui/text_label.h"

namespace Desktop {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kFontAtlasSize = 48;  // pixels; labels are drawn scaled from it
constexpr float kQuarterTurn = 0.5f * engine::Mathf::PI;
constexpr float kTurn = 2 * engine::Mathf::PI;
constexpr int kRingSegments = 64;  // per full turn
constexpr int kMostDashes = 256;   // per outline: finer patterns are drawn coarser

// Channels are clamped first, so a colour outside 0 to 1 saturates. GetColorU32 also multiplies
// the opacity by the alpha of ImGui's current style, so a changed style alpha fades the game's
// items too.
ImU32 ToImGui(engine::Color c) {
    return ImGui::GetColorU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                     std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// The y axis is flipped before scaling, as gameHeight is in game pixels. With scale 0.5 and
// gameHeight 1920, the point (100, 1820) lands at (50, 50) in the window.
ImVec2 ToWindow(engine::Vector2 p, ScreenFrame f) { return {p.x * f.scale, (f.gameHeight - p.y) * f.scale}; }

// Top-left and bottom-right corners in the window.
struct Box {
    ImVec2 min, max;
};
Box BoxOf(const engine::Rect& r, ScreenFrame f) {
    // The rectangle's upper edge, yMax, becomes the smaller window y. Passing r.y for the first
    // corner would give a box with min below max and a negative height.
    return {ToWindow(engine::Vector2{r.x, r.yMax()}, f), ToWindow(engine::Vector2{r.xMax(), r.y}, f)};
}

// A pie from the top, clockwise, over `share` of `turns` full turns; drawn in wedges of at most
// a quarter turn, each convex.
void Pie(ImDrawList& list, ImVec2 center, float radius, float share, float turns, ImU32 color) {
    // ImGui measures angles from the right, and they run clockwise on the screen because y points
    // down. Minus a quarter turn is therefore the top.
    const float start = -kQuarterTurn;
    const float sweep = 2 * engine::Mathf::PI * turns * std::clamp(share, 0.0f, 1.0f);
    // Wedges are needed because PathFillConvex handles convex outlines only, and a pie of more
    // than half a turn is not convex. A share of 0.75 of half a turn sweeps 135 degrees: one wedge
    // of 90 and one of 45. A share of 0 draws nothing.
    for (float from = 0; from < sweep; from += kQuarterTurn) {
        const float to = std::min(from + kQuarterTurn, sweep);
        list.PathLineTo(center);
        list.PathArcTo(center, radius, start + from, start + to);
        list.PathFillConvex(color);
    }
}

// The coin: the money counter's sprite, and what an inline sprite tag stands for.
void Coin(ImDrawList& list, ImVec2 center, float radius, float alpha) {
    list.AddCircleFilled(center, radius, ToImGui({0.98f, 0.78f, 0.15f, alpha}));
    list.AddCircle(center, radius * 0.72f, ToImGui({0.80f, 0.55f, 0.05f, alpha}), 0, std::max(1.0f, radius * 0.15f));
}

// The window point of a point in a world shape's plane (world units along its local axes).
ImVec2 InPlane(const ScreenItem& item, float x, float y, ScreenFrame frame) {
    // The offset is added in game pixels with y up and converted as one point, so the flip in
    // ToWindow applies to the axes as well. The axes carry the shape's rotation and its scale on
    // the screen.
    return ToWindow(item.rect.center() + item.axisX * x + item.axisY * y, frame);
}

// Calls f(run, false) for each run of readable characters of a text and f({}, true) for each
// inline sprite ("<sprite=0>"), in order, without copying the text; other tags are left out.
template <class F>
void ForEachRun(std::string_view text, bool richText, F&& f) {
    if (!richText) {
        f(text, false);
        return;
    }
    // `from` marks the first character not yet handed out. "Pay <b>5</b><sprite=0>" gives "Pay ",
    // then "5", then one sprite; the two b tags only split the runs.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const std::size_t end = engine::TextLabel::TagEnd(text, i);
        // A '<' that starts no tag stays an ordinary character: `from` is left alone, so it comes
        // out with the run around it.
        if (end == std::string_view::npos) continue;
        if (i > from) f(text.substr(from, i - from), false);
        if (text.substr(i).starts_with("<sprite")) f(std::string_view(), true);
        from = end + 1;
        i = end;
    }
    if (from < text.size()) f(text.substr(from), false);
}

}  // namespace

ScreenPainter::ScreenPainter() {
    ImGuiIO& io = ImGui::GetIO();
    // The default font goes in first, so it is Fonts[0]: the font ImGui uses by default and the
    // fallback below.
    io.Fonts->AddFontDefault();
    std::error_code ec;
    // The file is looked for beforehand because ImGui asserts when it cannot load a font file.
    // With the error code, a failing lookup counts as false and does not throw.
    _font = std::filesystem::exists(kFontPath, ec) ? io.Fonts->AddFontFromFileTTF(kFontPath, kFontAtlasSize) : nullptr;
    if (!_font) _font = io.Fonts->Fonts[0];
}

void ScreenPainter::Paint(const std::vector<ScreenItem>& items, ScreenFrame frame) const {
    for (const ScreenItem& item : items) {
        switch (item.type) {
            case ScreenItem::Type::Image:
                PaintImage(item, frame);
                break;
            case ScreenItem::Type::Text:
                PaintText(item, frame);
                break;
            case ScreenItem::Type::Joystick:
                PaintJoystick(item, frame);
                break;
            case ScreenItem::Type::Ring:
                PaintRing(item, frame);
                break;
            case ScreenItem::Type::Rectangle:
                PaintRectangle(item, frame);
                break;
        }
    }
}

void ScreenPainter::PaintImage(const ScreenItem& item, ScreenFrame frame) const {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const Box box = BoxOf(item.rect, frame);
    const ImU32 color = ToImGui(item.color);
    const float width = box.max.x - box.min.x, height = box.max.y - box.min.y;
    // A quarter of the shorter side: a badge of 80 by 40 window pixels gets corners of radius 10.
    // Plain rectangles keep sharp corners.
    const float rounding = item.sprite.empty() ? 0.0f : 0.25f * std::min(width, height);
    // A filled coin sprite passes this test by and is drawn as a bar or pie like other filled
    // images, because Coin has no way to show a part of itself.
    if (item.imageType != engine::Image::Type::Filled && item.sprite == kCoinSprite) {
        Coin(list, {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2}, std::min(width, height) / 2,
             item.color.a);
        return;
    }
    if (item.imageType != engine::Image::Type::Filled) {
        list.AddRectFilled(box.min, box.max, color, rounding);
        return;
    }
    const float fill = item.fillAmount;
    using Method = engine::Image::FillMethod;
    switch (item.fillMethod) {
        case Method::Horizontal:
            list.AddRectFilled(box.min, {box.min.x + width * fill, box.max.y}, color, rounding);
            break;
        case Method::Vertical:
            // Window y grows downwards, so a bar that fills from the bottom keeps max.y and moves
            // its upper edge. At height 80 and fill 0.25 that edge lies 20 pixels above the
            // bottom.
            list.AddRectFilled({box.min.x, box.max.y - height * fill}, box.max, color, rounding);
            break;
        case Method::Radial90:
        case Method::Radial180:
        case Method::Radial360: {
            // The share of a full circle that a fill of 1 covers. Radial180 at fill 0.5 therefore
            // sweeps a quarter turn.
            const float turns = item.fillMethod == Method::Radial90    ? 0.25f
                                : item.fillMethod == Method::Radial180 ? 0.5f
                                                                       : 1.0f;
            const ImVec2 center{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
            Pie(list, center, std::min(width, height) / 2, fill, turns, color);
            break;
        }
    }
}

// Centred in its rectangle, on one line, with a dark outline that keeps it readable on any ground.
void ScreenPainter::PaintText(const ScreenItem& item, ScreenFrame frame) const {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float size = item.fontSize * frame.scale;
    // Text smaller than one window pixel is skipped, which also covers labels whose font size is
    // 0.
    if (size < 1) return;
    // Used both for the total width and for moving the pen below. The two must agree, or the line
    // would be off centre; no wrap width is given, so a run is not wrapped.
    auto widthOf = [&](std::string_view run) {
        return _font->CalcTextSizeA(size, FLT_MAX, 0, run.data(), run.data() + run.size()).x;
    };
    float width = 0;
    // First pass: measures the line, since its left end must be known before the first run is
    // drawn. An inline sprite takes a square as wide as the font size.
    ForEachRun(item.text, item.richText,
               [&](std::string_view run, bool sprite) { width += sprite ? size : widthOf(run); });
    const Box box = BoxOf(item.rect, frame);
    ImVec2 at{(box.min.x + box.max.x - width) / 2, (box.min.y + box.max.y - size) / 2};
    // The outline grows with the text and is at least one pixel: 2 pixels at size 28.
    const float outline = std::max(1.0f, size / 14);
    const ImU32 outlineColor = ToImGui({0.1f, 0.1f, 0.12f, 0.85f * item.color.a});
    const ImU32 color = ToImGui(item.color);
    // Second pass over the same runs. `at` is the top left of the next run and moves on by exactly
    // the widths added up in the first pass.
    ForEachRun(item.text, item.richText, [&](std::string_view run, bool sprite) {
        if (sprite) {
            Coin(list, {at.x + size / 2, at.y + size / 2}, size * 0.42f, item.color.a);
            at.x += size;
            return;
        }
        const char* begin = run.data();
        const char* end = begin + run.size();
        // Four diagonal copies make the outline, and a fifth, lower one makes it heavier
        // underneath. The coloured text must come after them, or they would cover it.
        for (const ImVec2 offset : {ImVec2{-1, -1}, ImVec2{1, -1}, ImVec2{-1, 1}, ImVec2{1, 1}, ImVec2{0, 1.4f}})
            list.AddText(_font, size, {at.x + offset.x * outline, at.y + offset.y * outline}, outlineColor, begin, end);
        list.AddText(_font, size, at, color, begin, end);
        at.x += widthOf(run);
    });
}

// The text must end with a zero, as no end pointer is passed on. In a window 1200 pixels wide the
// text is 100 pixels high, on a band of 200 pixels centred on the middle.
void ScreenPainter::Banner(const char* text) const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const ImVec2 window = ImGui::GetIO().DisplaySize;
    const float size = std::max(16.0f, window.x / 12);
    const ImVec2 extent = _font->CalcTextSizeA(size, FLT_MAX, 0, text);
    const float middle = window.y / 2;
    list.AddRectFilled({0, middle - size}, {window.x, middle + size}, ToImGui({0, 0, 0, 0.6f}));
    list.AddText(_font, size, {(window.x - extent.x) / 2, middle - extent.y / 2}, ToImGui(engine::Color::white()),
                 text);
}

void ScreenPainter::PaintJoystick(const ScreenItem& item, ScreenFrame frame) const {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const engine::Vector2 center = item.rect.center();
    const float radius = item.rect.width / 2 * frame.scale;
    const ImVec2 c = ToWindow(center, frame);
    list.AddCircleFilled(c, radius, ToImGui({0, 0, 0, 0.25f}));
    list.AddCircle(c, radius, ToImGui(item.color), 0, std::max(1.5f, radius / 24));
    // The handle's offset is added before the conversion, because it is in game pixels with y up.
    // Added to the window point instead, it would move the wrong way vertically and miss the
    // scale.
    list.AddCircleFilled(ToWindow(center + item.handle, frame), radius * 0.4f, ToImGui(item.color));
}

// Counter-clockwise from the start angle to the end; a difference of a turn or more is the whole
// ring, none is nothing.
void ScreenPainter::PaintRing(const ScreenItem& item, ScreenFrame frame) const {
    // The sign survives the clamp: an end below the start runs clockwise. Limiting the sweep to
    // one turn keeps a translucent ring from being painted twice over itself.
    const float sweep = std::clamp(item.arcEnd - item.arcStart, -kTurn, kTurn);
    if (sweep == 0 || item.radius <= 0) return;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const ImU32 color = ToImGui(item.color);
    // The thickness is split evenly across the radius. When it is more than twice the radius, the
    // inner edge stops at 0 and the ring closes to a disc or pie.
    const float outer = item.radius + item.thickness / 2, inner = std::max(0.0f, item.radius - item.thickness / 2);
    // Segments follow the sweep: a quarter turn gets 16 of the 64, and a tiny arc still gets 2.
    const int segments = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / kTurn * kRingSegments)));
    auto at = [&](int i, float r) {
        const float angle = item.arcStart + sweep * static_cast<float>(i) / static_cast<float>(segments);
        return InPlane(item, std::cos(angle) * r, std::sin(angle) * r, frame);
    };
    // Neighbouring quads share the edge at i + 1, computed by the same formula, so the strip has
    // no gaps between its segments.
    for (int i = 0; i < segments; ++i)
        list.AddQuadFilled(at(i, outer), at(i + 1, outer), at(i + 1, inner), at(i, inner), color);
}

void ScreenPainter::PaintRectangle(const ScreenItem& item, ScreenFrame frame) const {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const ImU32 color = ToImGui(item.color);
    const float w = item.size.x, h = item.size.y;
    // The corners run counter-clockwise in the shape's own axes, starting at the lower left. Edge
    // e goes from corner e to corner e + 1, and the dashing below relies on this order matching
    // `edges`.
    const ImVec2 corners[4] = {InPlane(item, -w / 2, -h / 2, frame), InPlane(item, w / 2, -h / 2, frame),
                               InPlane(item, w / 2, h / 2, frame), InPlane(item, -w / 2, h / 2, frame)};
    if (!item.dashed) {
        list.AddQuadFilled(corners[0], corners[1], corners[2], corners[3], color);
        return;
    }
    // Dashes along the outline from the first corner, the pattern shifted by its offset.
    const float perimeter = 2 * (w + h);
    // The lower bound caps the number of dashes. For an outline of 100 units it is about 0.39, so
    // a dash and gap of 0.1 each are drawn as about 0.195 each: coarser, with the same proportion.
    const float period = std::max(item.dash + item.gap, perimeter / kMostDashes);
    const float dash = period * item.dash / std::max(item.dash + item.gap, 1e-6f);
    if (perimeter <= 0 || dash <= 0) return;
    // The thickness is in world units, and the length of axisX is the game pixels per unit: 80
    // pixels times 0.05 units at scale 0.5 gives 2 window pixels.
    const float thickness = std::max(1.0f, item.axisX.magnitude() * item.thickness * frame.scale);
    const float edges[4] = {w, h, w, h};
    // Finds the window point at distance u along the outline by using up one edge after another.
    // With w = 4 and h = 2, u = 5 leaves 1 on the second edge, which is its middle. The last edge
    // takes whatever remains, so rounding cannot run past it.
    auto pointAt = [&](float u) {
        for (int e = 0; e < 4; ++e) {
            if (u <= edges[e] || e == 3) {
                const float share = edges[e] > 0 ? std::clamp(u / edges[e], 0.0f, 1.0f) : 0.0f;
                const ImVec2 a = corners[e], b = corners[(e + 1) % 4];
                return ImVec2{a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
            }
            u -= edges[e];
        }
        return corners[0];
    };
    const float shift = std::fmod(item.dashOffset, 1.0f) * period;
    // Starting one period early catches a dash that reaches over the first corner. With period 1,
    // dash 0.8 and offset 0.25, the first dash spans -0.75 to 0.05 and is cut to 0 to 0.05; the
    // next begins at 0.25.
    for (float from = shift - period; from < perimeter; from += period) {
        const float start = std::max(from, 0.0f), end = std::min(from + dash, perimeter);
        if (end <= start) continue;
        // A dash may turn a corner: its points are its ends and the corners between.
        ImVec2 points[6];
        int count = 0;
        points[count++] = pointAt(start);
        float corner = 0;
        // `corner` is the distance to the end of edge e. With w = 4 and h = 2, a dash from 3 to 5
        // takes in the corner at 4 and bends there. The limit on `count` leaves room in the array
        // for the end point.
        for (int e = 0; e < 4 && count < 5; ++e) {
            corner += edges[e];
            if (corner > start && corner < end) points[count++] = corners[(e + 1) % 4];
        }
        points[count++] = pointAt(end);
        list.AddPolyline(points, count, color, ImDrawFlags_None, thickness);
    }
}

}  // namespace Desktop
