/*
 * Puts the body on the navigation service's list while it is enabled, and stores checked sizes
 * that a later navigation step applies by taking the body out of the crowd and adding it again.
 */
#include "platform/navigation/nav_mesh_avoidance.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/navigation.h"

namespace engine {
namespace {

float Positive(const GameObject& owner, const char* field, float value) {
    // NaN fails the first comparison, so it becomes 0.01 as well.
    if (value >= 0.01f && std::isfinite(value)) return value;
    Log::Warning(
        "NavMeshAvoidance: " + owner.name + " " + field + " " + std::to_string(value) + " is out of range; using 0.01",
        &owner);
    return 0.01f;
}

}  // namespace

void NavMeshAvoidance::OnEnable() { engine().Service<Navigation>().Register(*this); }

void NavMeshAvoidance::OnDisable() {
    // Null when the service ended first and cleared it.
    if (_navigation) _navigation->Unregister(*this);
    _velocity = Vector3::zero();
}

void NavMeshAvoidance::SetRadius(float metres) {
    _radius = Positive(gameObject(), "radius", metres);
    _sizeDirty = true;
}

void NavMeshAvoidance::SetHeight(float metres) {
    _height = Positive(gameObject(), "height", metres);
    _sizeDirty = true;
}

}  // namespace engine
