#pragma once
// Draws the level's shapes with OpenGL 3.3 core through the game's main camera: opaque shapes
// first, then the translucent ones from far to near. Needs a current OpenGL context from
// construction to destruction.

#include <array>
#include <cstdint>
#include <vector>

#include "app/desktop/scene_shapes.h"
#include "platform/camera/camera.h"

namespace Desktop {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Clears the drawable of `width` x `height` pixels to the camera's background colour and
    // draws the shapes as the camera sees them; only clears (dark) without a camera.
    void Draw(const std::vector<DrawShape>& shapes, const engine::Camera* camera, int width, int height);

private:
    struct MeshBuffers {
        std::uint32_t vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    // What the shader takes per shape; drawn in runs of one mesh, one draw call per run.
    struct Instance {
        float mvp[16];
        float normal[9];
        float color[4];
    };
    void Upload(Mesh mesh, const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);
    void AddInstance(const DrawShape& shape, const engine::Matrix4x4& viewProjection);
    // Draws instances [first, first + count) of the uploaded list, all of one mesh.
    void DrawRun(Mesh mesh, std::size_t first, std::size_t count);

    std::uint32_t _program = 0;
    std::uint32_t _instanceBuffer = 0;
    std::array<MeshBuffers, kMeshCount> _meshes{};
    // Kept from frame to frame: the shapes in drawing order (opaque by mesh, then translucent
    // from far to near) and their instances in the same order.
    std::vector<const DrawShape*> _order;
    std::vector<float> _depths;
    std::vector<std::size_t> _translucent;
    std::vector<Instance> _instances;
};

}  // namespace Desktop
