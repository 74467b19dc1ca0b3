#pragma once
// Turns its object (a label in the world, say) to face along the main camera's view: parallel
// to it, or along the line from the camera to the object.

#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"

namespace Players {

class LookCamera : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    bool LookOnlyDirection = false;

protected:
    void Awake() override { _camera = engine::Camera::main(); }
    void LateUpdate() override;

private:
    engine::Handle<engine::Camera> _camera;
};

}  // namespace Players
