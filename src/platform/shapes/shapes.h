#pragma once
// Vector shapes drawn in the world: rings (progress discs) and rectangles (ground spots), filled
// or as a dashed outline. Data only, for a front end to draw; every shape lies in its transform's
// local x-y plane, centred on the transform. Lengths are world units, angles radians.

#include <numbers>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/tinted.h"

namespace engine {

// Base of every shape; its colour is what colour and fade tweens drive.
class ShapeRenderer : public Component, public Tinted {};

// An arc of a ring from AngRadiansStart to AngRadiansEnd, counter-clockwise from the local +x
// axis. Start 0 and end 2π draw the whole ring; end = start draws nothing. Angles are kept as
// set (a drawing takes them modulo a turn).
class Ring final : public ShapeRenderer {
public:
    float Radius = 1;
    float Thickness = 0.1f;
    float AngRadiansStart = 0;
    float AngRadiansEnd = 2 * std::numbers::pi_v<float>;
};

// What every rectangle has: its size and the rounding of its corners.
class Rectangle : public ShapeRenderer {
public:
    float Width = 1;
    float Height = 1;
    float CornerRadius = 0;
};

// A rectangle filled with its colour.
class FilledRectangle final : public Rectangle {};

// The outline of a rectangle, drawn as dashes of DashSize with gaps of DashSpacing (both world
// units along the outline). DashOffset shifts the pattern along the outline by that share of one
// dash period (dash and gap); 0..1 covers one period and the pattern repeats beyond.
class DashedRectangle final : public Rectangle {
public:
    float Thickness = 0.05f;
    float DashSize = 0.2f;
    float DashSpacing = 0.2f;
    float DashOffset = 0;
};

}  // namespace engine
