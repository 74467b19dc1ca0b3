/*
 * Manages which material a renderer draws with, through one pointer and a flag saying whether the
 * material is its own instance. Setting a shared material clears the flag, and the first call of
 * material() after that makes a copy and sets it. CreatePrimitive builds an object around such a
 * renderer in the current engine.
 */
#include "platform/rendering/renderer.h"

#include "platform/core/engine.h"

namespace engine {

Renderer::Renderer(PrimitiveType primitive, std::shared_ptr<Material> material)
    : shape(primitive), _material(std::move(material)) {}

Renderer::Renderer(const Renderer& other)
    : Component(other),
      shape(other.shape),
      meshName(other.meshName),
      castShadows(other.castShadows),
      _material(other._ownsInstance && other._material ? std::make_shared<Material>(*other._material)
                                                       : other._material),
      _ownsInstance(other._ownsInstance) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    // Clearing the flag makes the next material() copy again; otherwise a tint would change the
    // material for its other holders.
    _ownsInstance = false;
}

Material& Renderer::material() {
    if (!_ownsInstance) {
        // Without a material the instance starts from the defaults, so the dereference below is
        // always valid.
        auto instance = _material ? std::make_shared<Material>(*_material) : std::make_shared<Material>();
        instance->name += " (Instance)";
        _material = std::move(instance);
        _ownsInstance = true;
    }
    return *_material;
}

namespace Rendering {

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Mesh:
            return "Mesh";
    }
    return "Mesh";
}

GameObject& CreatePrimitive(PrimitiveType type) {
    GameObject& object = Engine::Current().CreateObject(PrimitiveName(type));
    // A new material for each object keeps changes made through sharedMaterial() from reaching
    // other primitives.
    object.AddComponent<Renderer>(type, std::make_shared<Material>());
    return object;
}

}  // namespace Rendering
}  // namespace engine
