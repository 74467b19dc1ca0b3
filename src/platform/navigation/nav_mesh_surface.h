#pragma once
// The walkable ground of a level: the top face of a box (or a flat rectangle when size.y is 0)
// placed by the object's transform. Every enabled surface in the loaded scenes goes into the
// navigation mesh when it is built; changes afterwards count from the next Navigation::Rebuild().

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    // Local-space box, metres before the transform's scale. Only its top face is walked on.
    Vector3 center{0, 0, 0};
    Vector3 size{10, 0, 10};
};

// A box that agents walk around: it cuts its footprint, widened by the agent radius, out of the
// navigation mesh when the mesh is built. It blocks the ground below it up to one agent height,
// so a box resting on the ground or hovering just above it both count. Switching it on or off
// (its component or its object) or destroying it rebuilds a built mesh at the next navigation
// step; a box moved or resized counts from the next Navigation::Rebuild().
class NavMeshObstacle : public Component {
public:
    // Local-space box, metres before the transform's scale.
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
