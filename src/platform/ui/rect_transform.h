#pragma once
// Rectangles of screen interface objects.
//
// On a screen-space canvas, world units are pixels. The RectTransform of the canvas at the top of
// the tree spans the screen: its size is the screen's, whatever its sizeDelta, and its pivot
// stands for the same point of the screen (the centre, by default), wherever the canvas object is
// placed; screenRect() gives where a rectangle shows on the screen.
//
// RectTransform keeps the size and pivot next to the object's Transform, which stays the one
// record of where the object is; the anchored position is read and written through that
// Transform. A change of the screen's size therefore keeps every position relative to the
// canvas's pivot: objects pinned to an edge or corner do not follow it.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// An axis-aligned rectangle; (x, y) is its bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
public:
    // Fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right). Equal anchors pin the
    // rectangle to a point of the parent; different anchors stretch it with the parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // Fraction of the own rectangle that the object's position marks.
    Vector2 pivot{0.5f, 0.5f};
    // Pixels: the rectangle's size where the anchors meet; with stretched anchors, what it adds
    // to the stretched span.
    Vector2 sizeDelta{100, 100};

    // Pixels, unscaled; the screen's size at the top of a screen-space canvas.
    Vector2 size() const;
    // The pivot's offset from the anchor point in the parent's rectangle (the parent's pivot when
    // the parent has no RectTransform), in the parent's local units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Where the rectangle lies in world units (pixels on a screen-space canvas), with the
    // object's world scale and ignoring rotation.
    Rect worldRect() const;
    // Where the rectangle shows on the screen, in pixels from the bottom-left corner, with the
    // objects' scales (a control scaled to zero covers no area) and ignoring rotation; the canvas
    // at the top is taken as unscaled. Empty when the object is on no screen-space canvas.
    std::optional<Rect> screenRect() const;

private:
    // This is the RectTransform of a screen-space canvas at the top of its tree.
    bool SpansScreen() const;
    const RectTransform* ParentRect() const;
    Vector2 AnchorPointInParent() const;
};

}  // namespace engine
