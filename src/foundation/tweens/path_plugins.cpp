#include "foundation/tweens/path_plugins.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// The arc's middle control point for a move from `start` by `change`.
Vector3 BezierControlPoint(Vector3 start, Vector3 change, const BezierOptions& options) {
    const Vector3 direction = change.normalized();
    const Vector3 side = Vector3::Cross(direction, Vector3::up());
    // World up with its share along the travel direction taken out: zero for a vertical move.
    const Vector3 lift = (-Vector3::Cross(direction, side.normalized())).normalized();
    return (start * 2 + change) / 2 + lift * options.MaxHeight + direction * options.HorizontalOffset;
}

}  // namespace

Vector3 BezierPlugin::Evaluate(const engine::PluginArgs<Vector3>& a) const {
    const float e = a.eased;
    const float u = 1 - e;
    const Vector3 control = BezierControlPoint(a.start, a.change, Options);
    // The end point is start + change; taking the given end keeps the landing exact.
    return a.start * (u * u) + control * (2 * e * u) + a.end * (e * e);
}

Vector3 MoveTowardsPlugin::Evaluate(const engine::PluginArgs<Vector3>& a) const {
    return a.eased == 1 ? a.end : a.start + a.change * a.eased;
}

Vector3 RotateAroundPlugin::Evaluate(const engine::PluginArgs<Vector3>& a) const {
    const Quaternion turn = Quaternion::AngleAxis(a.eased * Options.Angle, Options.Axis);
    return Options.Point + turn * (a.start - Options.Point);
}
