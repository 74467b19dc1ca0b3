#pragma once
// Path plugins for the tween engine (see platform/tween/tweens.h): each computes a position from
// the tween's start value, its change (end - start) and its eased progress, and the engine hands
// that position to the tween's write callback. Every plugin tweens a position (world or local
// units) and keeps no state between updates; its options record is copied into each tween.
//
// None of them supports relative end values: a SetRelative on their tweens has no effect.

#include "platform/core/math.h"
#include "platform/tween/tweens.h"

struct BezierOptions {
    // World units, perpendicular to the travel direction in its vertical plane, upwards.
    float MaxHeight = 0;
    // World units along the travel direction.
    float HorizontalOffset = 0;
};

struct MoveTowardsOptions {
    // The tween's end, kept for reference; the plugin does not read it.
    engine::Vector3 EndValue;
};

struct RotateAroundOptions {
    engine::Vector3 Point;  // world position of the orbit's centre
    engine::Vector3 Axis;   // through Point; a zero axis turns nothing
    float Angle = 0;        // degrees turned over the whole tween
};

// The plugins' common part: the end value stays as given, whatever the relative flag says.
struct AbsolutePathPlugin {
    engine::Vector3 RelativeEnd(const engine::Vector3& /*start*/, const engine::Vector3& end) const { return end; }
};

// A quadratic Bezier arc from the start to the end, through a control point lifted by MaxHeight
// above the middle of the straight path and pushed HorizontalOffset along it. The curve follows
// the eased progress (not the arc length). A vertical or zero move has no lift: it runs straight.
struct BezierPlugin : AbsolutePathPlugin {
    BezierOptions Options;
    engine::Vector3 Evaluate(const engine::PluginArgs<engine::Vector3>& args) const;
};

// A straight line from the start to the end.
struct MoveTowardsPlugin : AbsolutePathPlugin {
    MoveTowardsOptions Options;
    engine::Vector3 Evaluate(const engine::PluginArgs<engine::Vector3>& args) const;
};

// An orbit of the start position around Options.Point, by the eased share of Options.Angle about
// Options.Axis. The end value (and so the change) is not used.
struct RotateAroundPlugin : AbsolutePathPlugin {
    RotateAroundOptions Options;
    engine::Vector3 Evaluate(const engine::PluginArgs<engine::Vector3>& args) const;
};
