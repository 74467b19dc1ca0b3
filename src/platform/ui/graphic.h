#pragma once
// Coloured things on a screen canvas or in the world; each carries its colour as a Tinted.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/tinted.h"

namespace engine {

// Base of the screen interface's drawn elements.
class Graphic : public Component, public Tinted {
public:
    // Takes touches (for buttons on this object) when set.
    bool raycastTarget = true;
};

// A sprite on a canvas, whole or partly filled (progress bars, radial timers).
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;  // name of the sprite shown; empty shows a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;

    // Share of the sprite shown when type is Filled, 0..1.
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; not-a-number reads as 0.
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1;
};

// A sprite placed in the world (signs, markers, icons over machines), drawn facing its
// transform's forward.
class SpriteDisplay final : public Component, public Tinted {
public:
    std::string sprite;  // empty shows nothing
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
};

}  // namespace engine
