#pragma once
// Ready-made path tweens of an object's position, built on the plugins of path_plugins.h:
//
//     BezierShortcut::DOBezier(item.transform(), stackTop, 2.0f, 0.4f).SetEase(engine::Ease::InSine);
//
// The tween reads the position when it starts (after its delay), its target is the transform it
// moves (so Tweens::Kill(transform) stops it and it dies with the object), and the caller sets
// easing and callbacks on the returned tween. Positions in world units (local ones relative to the
// parent), angles in degrees, durations in seconds of scaled game time. `snapping` has no effect.

#include <optional>

#include "foundation/tweens/path_plugins.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

class BezierShortcut {
public:
    BezierShortcut() = delete;

    // Along the arc of BezierPlugin to the world position `endValue`.
    static engine::Tween DOBezier(engine::Transform& target, engine::Vector3 endValue, float maxHeight, float duration,
                                  float horizontalOffset = 0, bool snapping = false);
    // The same on the local position; `endValue` is a local position.
    static engine::Tween DOLocalBezier(engine::Transform& target, engine::Vector3 endValue, float maxHeight,
                                       float duration, float horizontalOffset = 0, bool snapping = false);
};

class MoveTowardsShortcut {
public:
    MoveTowardsShortcut() = delete;

    // A straight move of the world position to `endValue`. It also starts a second tween of the
    // same duration, with the engine's default settings, that turns the object to look from where it
    // is now towards `endValue`; only the move is returned, and killing it leaves the turn running.
    static engine::Tween DOMoveTowards(engine::Transform& target, engine::Vector3 endValue, float duration,
                                       bool snapping = false);
};

class RotateAroundShortcut {
public:
    RotateAroundShortcut() = delete;

    // An orbit of the world position around `point` by `angle` degrees about `axis` (world up when
    // none or zero is given). With `look` the object faces `point` after every update.
    static engine::Tween DORotateAround(engine::Transform& target, float duration, engine::Vector3 point, float angle,
                                        bool look, std::optional<engine::Vector3> axis = std::nullopt,
                                        bool snapping = false);
};
