#pragma once
// Renderers: a primitive shape (or a named mesh) drawn with a material. Data for a front end to
// draw; the game swaps materials and tints them.
//
// Materials are shared: several renderers may draw with one, and changing it changes them all.
// material() gives the renderer a copy of its own on first use, so tinting one renderer leaves
// the others alone.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;

struct Material {
    std::string name = "Default-Material";
    std::string shader = "Standard";
    Color color = Color::white();
};

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Mesh };

class Renderer final : public Component {
public:
    PrimitiveType shape = PrimitiveType::Cube;
    std::string meshName;  // the mesh drawn when shape is Mesh
    bool castShadows = true;

    Renderer() = default;
    explicit Renderer(PrimitiveType primitive, std::shared_ptr<Material> material = nullptr);
    // A copy (a clone of the object) shares the shared material and gets its own copy of an
    // instance material, so tinting the clone leaves the original alone.
    Renderer(const Renderer& other);

    // May be empty (drawn with the default look, white).
    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    // Draw with this material from now on, shared with whoever else holds it.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one (named "... (Instance)"),
    // which replaces it for this renderer.
    Material& material();
    bool hasInstanceMaterial() const { return _ownsInstance; }

    // The material's colour (white without one); SetColor tints this renderer's own material.
    Color color() const { return _material ? _material->color : Color::white(); }
    void SetColor(Color color) { material().color = color; }
    float alpha() const { return color().a; }
    void SetAlpha(float alpha) { material().color.a = alpha; }

private:
    std::shared_ptr<Material> _material;
    bool _ownsInstance = false;
};

namespace Rendering {
// A new object named after the shape ("Cube", "Sphere", ...) with a renderer of that shape and a
// fresh default material.
GameObject& CreatePrimitive(PrimitiveType type);
const char* PrimitiveName(PrimitiveType type);
}  // namespace Rendering

}  // namespace engine
