/*
 * Gathers what is painted flat over the 3D picture in one frame: images and labels on screen
 * canvases, labels, sprites and shapes standing in the world, and the joysticks being held. One
 * walk down the hierarchy passes canvas and opacity state from parent to child and sends each
 * drawing object down the screen path or the world path. The camera is fetched before the walk
 * because world items are projected through it; without one they are left out. Sorting follows the
 * walk, and the joysticks are added after it so that they end the list.
 */
#include "app/desktop/screen_items.h"

#include <algorithm>
#include <utility>

#include "platform/camera/camera.h"
#include "platform/joystick/floating_joystick.h"
#include "platform/shapes/shapes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"

namespace Desktop {
namespace {

constexpr float kInvisible = 1.0f / 512;  // opacity under which nothing is painted

// The rectangle an object shows in: its own, else (for a label or a sprite laid on a control)
// its parent's.
std::optional<engine::Rect> RectOf(const engine::GameObject& object, bool inheritFromParent) {
    // An object's own RectTransform settles the matter even when it yields no rectangle; the
    // parent is asked just when the object has none.
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) return rect->screenRect();
    if (!inheritFromParent) return std::nullopt;
    const engine::Transform* parent = object.transform().parent();
    if (!parent) return std::nullopt;
    const auto* rect = parent->gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->screenRect() : std::nullopt;
}

// By sorting order, keeping hierarchy order within one: in place, since the items of a frame
// come nearly sorted already (a screen has a few canvases).
void SortByOrder(std::vector<ScreenItem>& items) {
    // An insertion sort whose strict comparison leaves equal orders alone: 0, 5, 0 becomes 0, 0, 5
    // with the two zeros still in hierarchy order. A nearly sorted list costs little more than one
    // pass.
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && items[j - 1].sortingOrder > items[j].sortingOrder; --j)
            std::swap(items[j - 1], items[j]);
}

}  // namespace

void ScreenList::Collect(engine::Engine& engine) {
    _items.clear();
    _joysticks.clear();
    _camera = engine::Camera::main();
    for (const engine::Scene* scene : {&engine.activeScene(), &engine.keptScene()})
        for (const engine::Transform* root : scene->roots()) Visit(root->gameObject(), {});
    // Has to come before the joysticks are appended, or their order value would move them in among
    // the canvases.
    SortByOrder(_items);
    for (const engine::FloatingJoystick* joystick : _joysticks) {
        const engine::Vector2 c = joystick->CenterPosition();
        const float r = joystick->radius;
        ScreenItem item;
        item.type = ScreenItem::Type::Joystick;
        // A square around the centre: centre (100, 100) and radius 50 give a corner at (50, 50)
        // and sides of 100.
        item.rect = {c.x - r, c.y - r, 2 * r, 2 * r};
        item.color = engine::Color(1, 1, 1, 0.8f);
        item.handle = joystick->HandleLocalPosition();
        _items.push_back(item);
    }
}

// The canvases and groups as the screen interface reads them up from each object: the first
// canvas on an object counts for its tree, any switched-off one hides it; enabled groups multiply
// their opacities, and one that ignores its parents' groups drops theirs.
void ScreenList::Visit(const engine::GameObject& object, Above above) {
    // `above` is passed by value, so what this object changes reaches its children but not its
    // siblings.
    if (!object.activeInHierarchy()) return;
    const engine::Canvas* canvas = nullptr;
    float groupOpacity = 1;
    bool ignoreParentGroups = false, drawsSomething = false;
    for (const auto& component : object.components()) {
        if (const auto* c = dynamic_cast<const engine::Canvas*>(component.get())) {
            if (!canvas) canvas = c;
            above.canvasesEnabled = above.canvasesEnabled && c->enabled();
        } else if (const auto* group = dynamic_cast<const engine::CanvasGroup*>(component.get())) {
            // A switched-off group neither fades its tree nor cuts it off from the groups above.
            if (!group->enabled()) continue;
            groupOpacity *= group->alpha();
            ignoreParentGroups = ignoreParentGroups || group->ignoreParentGroups;
        } else if (const auto* joystick = dynamic_cast<const engine::FloatingJoystick*>(component.get())) {
            if (joystick->IsHeld()) _joysticks.push_back(joystick);
        } else if (dynamic_cast<const engine::Graphic*>(component.get())) {
            // Remembered so that objects with nothing to paint skip the second pass over their
            // components, which has to wait until the canvas and opacity are known.
            drawsSomething = true;
        } else if (dynamic_cast<const engine::SpriteDisplay*>(component.get()) ||
                   dynamic_cast<const engine::ShapeRenderer*>(component.get())) {
            drawsSomething = true;
        }
    }
    // The outermost canvas decides whether the tree is on the screen, the nearest one gives the
    // sorting order: under a root of order 0 with a nested canvas of order 5, items get 5. Both
    // are set before the drawing below, so a canvas counts for graphics on its own object.
    if (canvas) {
        if (!above.root) above.root = canvas;
        above.nearest = canvas;
    }
    // A group at 0.5 below one at 0.8 gives 0.4; if it ignores its parents' groups, it gives 0.5.
    above.opacity = ignoreParentGroups ? groupOpacity : above.opacity * groupOpacity;

    const bool onScreen = above.root && above.root->IsScreenSpace();
    // The camera is tested here because AddInWorld uses it without asking.
    if (drawsSomething && !onScreen && _camera)
        for (const auto& component : object.components()) AddInWorld(*component);
    if (drawsSomething && onScreen && above.canvasesEnabled) {
        for (const auto& component : object.components()) {
            const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
            if (!graphic || !graphic->isActiveAndEnabled()) continue;
            engine::Color color = graphic->color();
            // The colour's own alpha is clamped before the groups are applied, so a value above 1
            // cannot make up for a faded group.
            color.a = std::clamp(color.a, 0.0f, 1.0f) * above.opacity;
            if (color.a < kInvisible) continue;
            ScreenItem item;
            item.color = color;
            item.sortingOrder = above.nearest->sortingOrder;
            if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
                // An image needs a rectangle of its own, while a label further down may borrow its
                // parent's.
                const std::optional<engine::Rect> rect = RectOf(object, false);
                if (!rect) continue;
                item.rect = *rect;
                item.sprite = image->sprite;
                item.imageType = image->type;
                item.fillMethod = image->fillMethod;
                // The amount has a meaning for filled images alone; the others get 1, the whole
                // picture.
                item.fillAmount = image->type == engine::Image::Type::Filled ? image->fillAmount() : 1.0f;
            } else if (const auto* label = dynamic_cast<const engine::TextLabel*>(graphic)) {
                const std::optional<engine::Rect> rect = RectOf(object, true);
                if (!rect || label->text().empty()) continue;
                item.type = ScreenItem::Type::Text;
                item.rect = *rect;
                item.text = label->text();
                item.richText = label->richText;
                item.fontSize = label->fontSize;
            } else {
                // Graphics that are neither image nor label are passed over.
                continue;
            }
            _items.push_back(item);
        }
    }
    for (const engine::Transform* child : object.transform().children()) Visit(child->gameObject(), above);
}

// Handles one component at a time and is called for whatever the object carries, so anything but
// an active label, sprite or shape is turned away first. _camera must not be null.
void ScreenList::AddInWorld(const engine::Component& component) {
    const auto* label = dynamic_cast<const engine::TextLabel*>(&component);
    const auto* display = dynamic_cast<const engine::SpriteDisplay*>(&component);
    const auto* shape = dynamic_cast<const engine::ShapeRenderer*>(&component);
    if (!(label || display || shape) || !component.isActiveAndEnabled()) return;
    const engine::Transform& t = component.transform();
    const engine::Vector3 center = _camera->WorldToScreenPoint(t.position());
    if (center.z <= _camera->nearClipPlane) return;  // behind the camera
    const engine::Vector2 at{center.x, center.y};
    // Gives, in screen pixels, where a world offset from the object's position leads, so distance
    // and viewing angle are already in it. If the object is at (400, 300) and the offset's tip at
    // (450, 300), the result is (50, 0).
    auto towards = [&](engine::Vector3 direction) {
        const engine::Vector3 p = _camera->WorldToScreenPoint(t.position() + direction);
        return engine::Vector2{p.x, p.y} - at;
    };
    ScreenItem item;
    // World items share one order, so the stable sort keeps them in hierarchy order among
    // themselves.
    item.sortingOrder = kWorldOrder;
    // A rectangle without size marks just the projected point; the sprite branch replaces it with
    // a real one.
    item.rect = {at.x, at.y, 0, 0};
    if (label) {
        if (label->text().empty()) return;
        item.color = label->color();
        item.type = ScreenItem::Type::Text;
        item.text = label->text();
        item.richText = label->richText;
        item.fontSize = label->fontSize;
    } else if (display) {
        if (display->sprite.empty()) return;
        item.color = display->color();
        item.sprite = display->sprite;
        // A sprite of one world unit, times the display's scale.
        const float side = towards(_camera->transform().right() * t.lossyScale().x).magnitude();
        // The side is measured along the camera's right axis, so the sprite keeps its width
        // whichever way its object faces. A side of 40 at (200, 100) gives a corner at (180, 80).
        item.rect = {at.x - side / 2, at.y - side / 2, side, side};
    } else {
        item.color = shape->color();
        // The two axes are what one world unit along the shape's right and up covers in pixels.
        // Radius, width and thickness are passed on in the shape's own units.
        item.axisX = towards(t.right());
        item.axisY = towards(t.up());
        if (const auto* ring = dynamic_cast<const engine::Ring*>(shape)) {
            item.type = ScreenItem::Type::Ring;
            item.radius = ring->Radius;
            item.thickness = ring->Thickness;
            item.arcStart = ring->AngRadiansStart;
            item.arcEnd = ring->AngRadiansEnd;
        } else if (const auto* rectangle = dynamic_cast<const engine::Rectangle*>(shape)) {
            item.type = ScreenItem::Type::Rectangle;
            item.size = {rectangle->Width, rectangle->Height};
            // Tested inside the rectangle branch because a dashed rectangle is a rectangle too: it
            // keeps the type and size set above and adds its dash pattern.
            if (const auto* dashed = dynamic_cast<const engine::DashedRectangle*>(rectangle)) {
                item.dashed = true;
                item.thickness = dashed->Thickness;
                item.dash = dashed->DashSize;
                item.gap = dashed->DashSpacing;
                item.dashOffset = dashed->DashOffset;
            }
        } else {
            // Shapes other than rings and rectangles are dropped before anything is added to the
            // list.
            return;
        }
    }
    item.color.a = std::clamp(item.color.a, 0.0f, 1.0f);
    if (item.color.a < kInvisible) return;
    _items.push_back(item);
}

}  // namespace Desktop
