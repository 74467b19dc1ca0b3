#pragma once
// Canvases (roots of screen interface trees) and canvas groups (opacity, interactable and
// touch-blocking switches for a whole subtree).

#include "platform/core/component.h"

namespace engine {

class GameObject;

// The canvas at the top of a tree decides where it draws: on a screen-space canvas its
// RectTransform spans the screen (see RectTransform). Canvases further down only sort.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Canvases with a higher order draw on top and take touches first; the objects under a
    // canvas take the order of the nearest canvas above them.
    int sortingOrder = 0;

    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // The canvas on the object or nearest above it, and the one at the top of its tree; null when
    // the object is on no canvas.
    static const Canvas* Nearest(const GameObject& object);
    static const Canvas* Root(const GameObject& object);
};

class CanvasGroup final : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    // The groups further up the parents have no say over this subtree.
    bool ignoreParentGroups = false;

    // Opacity of the subtree, 0..1.
    float alpha() const { return _alpha; }
    // Clamped to 0..1; not-a-number reads as 0.
    void SetAlpha(float alpha);

    // What the groups on the object and up its parents (enabled ones only, up to the first that
    // ignores its parents) allow: all interactable, all catching touches, the product of their
    // opacities.
    static bool IsInteractable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
    static float EffectiveAlpha(const GameObject& object);

private:
    float _alpha = 1;
};

// True when the object and every parent carry no disabled Canvas: a switched-off canvas neither
// draws nor takes touches.
bool CanvasesEnabled(const GameObject& object);

}  // namespace engine
