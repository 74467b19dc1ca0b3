#pragma once
// The level as simple shapes: what the desktop client draws in 3D, collected from the loaded
// scenes without any display. Each active object is drawn from its colliders (boxes, spheres,
// capsules), or, where neither it nor the object it belongs to (its parent) has a collider, from
// its renderer's primitive; its colour and look come from its kind (palette.h). Animation flags
// show as motion: a bob while "Running" or "Move" is on, a forward tilt while "Harvesting",
// "Cropping" or "Mining" is.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/desktop/palette.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace Desktop {

// Unit meshes, in their own frame: a cube of side 1, a sphere of radius 1, a cylinder of radius 1
// from y = -1 to 1, a plane of side 1 in x-z facing +y, a quad of side 1 in x-y, a disc of radius
// 1 in x-z facing +y.
enum class Mesh : std::uint8_t { Cube, Sphere, Cylinder, Plane, Quad, Disc };
inline constexpr std::size_t kMeshCount = 6;

struct DrawShape {
    Mesh mesh = Mesh::Cube;
    engine::Matrix4x4 model;  // unit mesh to world
    engine::Color color;
    const Kind* kind = nullptr;
};

// The shapes of one frame; the buffer is kept from frame to frame.
class ShapeList {
public:
    void Collect(engine::Engine& engine);
    const std::vector<DrawShape>& shapes() const { return _shapes; }

private:
    void Visit(const engine::GameObject& object, const engine::Matrix4x4& motion, double time);
    void AddCollider(const engine::Collider& collider, const Kind& kind, const engine::Matrix4x4& motion);
    void AddRenderer(const engine::GameObject& object, const Kind& kind, const engine::Matrix4x4& motion);
    void Add(Mesh mesh, const engine::Matrix4x4& model, engine::Color color, const Kind& kind);

    std::vector<DrawShape> _shapes;
};

// The camera's view (world to camera space: +x right, +y up, +z forward) and projection (camera
// space to clip space, depth -1..1), as the camera's own screen conversion projects.
struct CameraMatrices {
    engine::Matrix4x4 view;
    engine::Matrix4x4 projection;
};
CameraMatrices MatricesOf(const engine::Camera& camera);

}  // namespace Desktop
