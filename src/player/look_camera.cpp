/*
 * Re-aims its object every frame from the camera found in Awake, and leaves the rotation alone
 * when there is none.
 */
#include "player/look_camera.h"

#include "platform/core/transform.h"
#include "platform/level/kinds.h"

namespace Players {

void LookCamera::LateUpdate() {
    if (!_camera) return;
    const engine::Transform& cam = _camera->transform();
    // Camera to object, so the object's forward points away from the viewer.
    const engine::Vector3 direction = LookOnlyDirection ? cam.forward() : transform().position() - cam.position();
    transform().SetRotation(engine::Quaternion::LookRotation(direction));
}

void LookCamera::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<LookCamera>("LookCamera").Field("LookOnlyDirection", &LookCamera::LookOnlyDirection);
}

}  // namespace Players
