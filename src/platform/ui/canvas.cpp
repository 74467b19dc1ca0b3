/*
 * Answers what the canvases and canvas groups above an object allow by walking from its transform
 * up through the parents on each call, with nothing cached. Group questions share ForEachGroupUp
 * and can end early, while canvas questions walk the parents directly and ignore group settings.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace engine {
namespace {

// Calls f on each enabled group from the object up, stopping after a group that ignores its
// parents or when f returns false.
template <class F>
void ForEachGroupUp(const GameObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // Two flags, because they end the walk differently: done skips the remaining groups on
        // this object too, while stop lets them be asked and only keeps the walk from reaching the
        // parent.
        bool stop = false, done = false;
        t->gameObject().ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            // A disabled group is passed over entirely, so its ignoreParentGroups does not stop
            // the walk either.
            if (done || !g->enabled()) return;
            done = !f(*g);
            stop = stop || g->ignoreParentGroups;
        });
        if (done || stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::isnan(alpha) ? 0.0f : Mathf::Clamp01(alpha); }

bool CanvasGroup::IsInteractable(const GameObject& object) {
    bool result = true;
    // The assignment is also the returned value, so the first false is both the answer and the end
    // of the walk.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return result = g.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool result = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return result = g.blocksRaycasts; });
    return result;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float result = 1;
    // Returning true keeps the walk going even at zero opacity; two groups at 0.5 give 0.25, and
    // no group gives 1.
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        result *= g.alpha();
        return true;
    });
    return result;
}

const Canvas* Canvas::Nearest(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

const Canvas* Canvas::Root(const GameObject& object) {
    const Canvas* root = nullptr;
    // Each canvas found higher up replaces the last, so the topmost remains, enabled or not.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

bool CanvasesEnabled(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

}  // namespace engine
