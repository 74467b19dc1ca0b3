#include "app/desktop/screen_items.h"

#include <algorithm>

#include "platform/joystick/floating_joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"

namespace Desktop {
namespace {

constexpr float kInvisible = 1.0f / 512;  // opacity under which nothing is painted

// The rectangle an object shows in: its own, else (for a label or a sprite laid on a control)
// its parent's.
std::optional<engine::Rect> RectOf(const engine::GameObject& object, bool inheritFromParent) {
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) return rect->screenRect();
    if (!inheritFromParent) return std::nullopt;
    const engine::Transform* parent = object.transform().parent();
    if (!parent) return std::nullopt;
    const auto* rect = parent->gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->screenRect() : std::nullopt;
}

}  // namespace

void ScreenList::Collect(engine::Engine& engine) {
    _items.clear();
    _joysticks.clear();
    for (const engine::Scene* scene : {&engine.activeScene(), &engine.keptScene()})
        for (const engine::Transform* root : scene->roots()) Visit(root->gameObject());
    std::stable_sort(_items.begin(), _items.end(),
                     [](const ScreenItem& a, const ScreenItem& b) { return a.sortingOrder < b.sortingOrder; });
    for (const engine::FloatingJoystick* joystick : _joysticks) {
        const engine::Vector2 c = joystick->CenterPosition();
        const float r = joystick->radius;
        ScreenItem item;
        item.type = ScreenItem::Type::Joystick;
        item.rect = {c.x - r, c.y - r, 2 * r, 2 * r};
        item.color = engine::Color(1, 1, 1, 0.8f);
        item.handle = joystick->HandleLocalPosition();
        _items.push_back(item);
    }
}

void ScreenList::Visit(const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (const auto* joystick = object.GetComponent<engine::FloatingJoystick>(); joystick && joystick->IsHeld())
        _joysticks.push_back(joystick);
    const bool drawsSomething = std::any_of(object.components().begin(), object.components().end(), [](const auto& c) {
        return dynamic_cast<const engine::Graphic*>(c.get()) != nullptr;
    });
    const engine::Canvas* root = drawsSomething ? engine::Canvas::Root(object) : nullptr;
    if (root && root->IsScreenSpace() && root->isActiveAndEnabled() && engine::CanvasesEnabled(object)) {
        const float opacity = engine::CanvasGroup::EffectiveAlpha(object);
        const int order = engine::Canvas::Nearest(object)->sortingOrder;
        for (const auto& component : object.components()) {
            const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
            if (!graphic || !graphic->isActiveAndEnabled()) continue;
            engine::Color color = graphic->color();
            color.a = std::clamp(color.a, 0.0f, 1.0f) * opacity;
            if (color.a < kInvisible) continue;
            ScreenItem item;
            item.color = color;
            item.sortingOrder = order;
            if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
                const std::optional<engine::Rect> rect = RectOf(object, false);
                if (!rect) continue;
                item.rect = *rect;
                item.hasSprite = !image->sprite.empty();
                item.imageType = image->type;
                item.fillMethod = image->fillMethod;
                item.fillAmount = image->type == engine::Image::Type::Filled ? image->fillAmount() : 1.0f;
            } else if (const auto* label = dynamic_cast<const engine::TextLabel*>(graphic)) {
                const std::optional<engine::Rect> rect = RectOf(object, true);
                if (!rect || label->text().empty()) continue;
                item.type = ScreenItem::Type::Text;
                item.rect = *rect;
                item.text = label->text();
                item.fontSize = label->fontSize;
            } else {
                continue;
            }
            _items.push_back(item);
        }
    }
    for (const engine::Transform* child : object.transform().children()) Visit(child->gameObject());
}

}  // namespace Desktop
