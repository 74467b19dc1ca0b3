/*
 * Builds position tweens by pairing a getter and a setter on a transform with a plugin that
 * computes the path. Each shortcut fills in the plugin's options, passes them to Tweens::To with
 * the two callbacks, and binds the result to the transform with SetTarget. The callbacks hold a
 * handle by value, so they outlast the call that made them and write nothing once the object is
 * gone. World moves share WorldPath, while the local arc and the orbit build their own tween
 * because their callbacks differ.
 */
#include "foundation/tweens/path_shortcuts.h"

#include <utility>

#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"

using engine::Handle;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

// The object a path tween moves, for its read and write callbacks; reads as empty once the object
// is gone.
struct PathTarget {
    Handle<Transform> target;

    Vector3 Position() const { return target ? target->position() : Vector3{}; }
    void SetPosition(Vector3 p) const {
        if (target) target->SetPosition(p);
    }
    Vector3 LocalPosition() const { return target ? target->localPosition() : Vector3{}; }
    void SetLocalPosition(Vector3 p) const {
        if (target) target->SetLocalPosition(p);
    }
};

template <class Plugin>
Tween WorldPath(Transform& target, Vector3 endValue, float duration, Plugin plugin) {
    const PathTarget path{Handle<Transform>(target)};
    Tween tween = Tweens::To<Vector3>([path] { return path.Position(); }, [path](Vector3 p) { path.SetPosition(p); },
                                      endValue, duration, std::move(plugin));
    return tween.SetTarget(target);
}

BezierPlugin Bezier(float maxHeight, float horizontalOffset) {
    BezierPlugin plugin;
    // The curve does not reach the control point: halfway its weight is 2 * 0.5 * 0.5 = 0.5, so a
    // level move with maxHeight 2 peaks 1 unit above the straight line.
    plugin.Options.MaxHeight = maxHeight;
    plugin.Options.HorizontalOffset = horizontalOffset;
    return plugin;
}

}  // namespace

Tween BezierShortcut::DOBezier(Transform& target, Vector3 endValue, float maxHeight, float duration,
                               float horizontalOffset, bool /*snapping*/) {
    return WorldPath(target, endValue, duration, Bezier(maxHeight, horizontalOffset));
}

// Start, end and control point are all in the parent's space here, so the arc rises along the
// parent's up axis rather than the world's.
Tween BezierShortcut::DOLocalBezier(Transform& target, Vector3 endValue, float maxHeight, float duration,
                                    float horizontalOffset, bool /*snapping*/) {
    const PathTarget path{Handle<Transform>(target)};
    Tween tween =
        Tweens::To<Vector3>([path] { return path.LocalPosition(); }, [path](Vector3 p) { path.SetLocalPosition(p); },
                            endValue, duration, Bezier(maxHeight, horizontalOffset));
    return tween.SetTarget(target);
}

Tween MoveTowardsShortcut::DOMoveTowards(Transform& target, Vector3 endValue, float duration, bool /*snapping*/) {
    MoveTowardsPlugin plugin;
    plugin.Options.EndValue = endValue;
    Tween move = WorldPath(target, endValue, duration, plugin);
    // Fixed once from the position at the time of the call. A delay or easing set on the returned
    // tween reaches only the move, not this turn.
    const engine::Quaternion facing = engine::Quaternion::LookRotation(endValue - target.position(), Vector3::up());
    engine::DORotateQuaternion(target, facing, duration);
    return move;
}

Tween RotateAroundShortcut::DORotateAround(Transform& target, float duration, Vector3 point, float angle, bool look,
                                           std::optional<Vector3> axis, bool /*snapping*/) {
    RotateAroundPlugin plugin;
    plugin.Options.Point = point;
    plugin.Options.Axis = axis && *axis != Vector3::zero() ? *axis : Vector3::up();
    // Scaled by the eased progress: 360 at progress 0.25 puts the object 90 degrees round from its
    // start.
    plugin.Options.Angle = angle;

    // The turn to face the point is part of the write, so that it follows every update of the
    // position and a caller's own OnUpdate does not replace it.
    struct Orbit {
        PathTarget path;
        Vector3 point;
        bool look;
    };
    const Orbit orbit{PathTarget{Handle<Transform>(target)}, point, look};
    // The plugin works from the start value and its options alone; `point` merely fills the end
    // value that To requires.
    Tween tween = Tweens::To<Vector3>([orbit] { return orbit.path.Position(); },
                                      [orbit](Vector3 p) {
                                          orbit.path.SetPosition(p);
                                          // SetPosition checks the handle for itself, but the
                                          // rotation below goes through the target directly and
                                          // needs its own check.
                                          if (!orbit.look || !orbit.path.target) return;
                                          const Vector3 toPoint = (orbit.point - p).normalized();
                                          orbit.path.target->SetRotation(engine::Quaternion::LookRotation(toPoint));
                                      },
                                      point, duration, plugin);
    return tween.SetTarget(target);
}
