#pragma once
// The colour of a drawn thing, with the color()/alpha() pair that the tween engine's colour and
// fade tweens drive. Channels are nominally 0..1; values outside (an overshooting tween) are kept
// and left for the drawing to clamp.

#include "platform/core/math.h"

namespace engine {

class Tinted {
public:
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float alpha() const { return _color.a; }
    // Changes the opacity only; red, green and blue stay.
    void SetAlpha(float alpha) { _color.a = alpha; }

protected:
    ~Tinted() = default;

private:
    Color _color = Color::white();
};

}  // namespace engine
