/*
 * Computes sizes, anchored positions and world and screen rectangles from the anchors, pivot and
 * sizeDelta whenever asked, storing no results. A size depends on the parent's size, so size()
 * recurses upwards until it meets the top screen canvas or a parent without a RectTransform.
 * screenRect() builds on worldRect(), which builds on size().
 */
#include "platform/ui/rect_transform.h"

#include "platform/camera/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

// Looks at the direct parent only: a plain object in between cuts the chain, and the child then
// uses its bare sizeDelta and a zero anchor point.
const RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// A nested canvas fails the last test because Root finds the one above it, so it is sized by its
// anchors like any other rectangle.
bool RectTransform::SpansScreen() const {
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    return canvas && canvas->IsScreenSpace() && Canvas::Root(gameObject()) == canvas;
}

Vector2 RectTransform::size() const {
    if (SpansScreen()) return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta;
    const Vector2 span = parent->size();
    // With a parent 800 wide, anchors 0 to 1 and a sizeDelta of -20 give 780; equal anchors cancel
    // the span and leave sizeDelta alone.
    return {span.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, span.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::AnchorPointInParent() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return {};
    // The reference point between the anchors, weighted by the own pivot, relative to the
    // parent's pivot.
    const Vector2 span = parent->size();
    const Vector2 anchor{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                         anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    // In a parent 800 wide with pivot 0.5, both anchors at 1 give (1 - 0.5) * 800 = 400, the right
    // edge.
    return {(anchor.x - parent->pivot.x) * span.x, (anchor.y - parent->pivot.y) * span.y};
}

Vector2 RectTransform::anchoredPosition() const { return transform().localPosition().xy() - AnchorPointInParent(); }

// The inverse of anchoredPosition(); z is carried over so that moving in the plane keeps the
// depth.
void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 local = AnchorPointInParent() + position;
    transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

Rect RectTransform::worldRect() const {
    const Vector3 scale = transform().lossyScale();
    const Vector2 s = size();
    const float width = s.x * scale.x, height = s.y * scale.y;
    const Vector3 p = transform().position();
    // At position 0 with pivot 0.5, a width of -100 puts x at 50; the flip below moves it to -50
    // with width 100.
    Rect r{p.x - pivot.x * width, p.y - pivot.y * height, width, height};
    // A mirrored object (negative scale) still covers a rectangle of positive size.
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    return r;
}

std::optional<Rect> RectTransform::screenRect() const {
    const Canvas* root = Canvas::Root(gameObject());
    if (!root || !root->IsScreenSpace()) return std::nullopt;
    // Shift the world rectangle so that the top canvas's pivot lands on its point of the screen.
    const RectTransform* rootRect = root->GetComponent<RectTransform>();
    const Vector2 pivotOnScreen = rootRect ? rootRect->pivot : Vector2{0.5f, 0.5f};
    // On a screen 1920 wide with pivot 0.5 and the canvas at x = 100, the offset is 960 - 100 =
    // 860, so world x 100 shows at 960.
    const Vector2 offset = Vector2{pivotOnScreen.x * static_cast<float>(Screen::width()),
                                   pivotOnScreen.y * static_cast<float>(Screen::height())} -
                           root->transform().position().xy();
    Rect r = worldRect();
    r.x += offset.x;
    r.y += offset.y;
    return r;
}

}  // namespace engine
