// The engine's own kinds: what any level is made of, whatever the game.

#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/joystick/floating_joystick.h"
#include "platform/level/kinds.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_avoidance.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/rendering/renderer.h"
#include "platform/tween/ease.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"

namespace engine::level {
namespace {

// Enum fields find these names by their C++ type: the enum Codec passes typeid(E) and the text
// from the level file, so the first string here is not what links a field to its list. For a field
// of type Image::Type, the text "Filled" becomes Image::Type::Filled; a text that finds no value
// leaves the field as it was. Renaming an entry therefore changes what level files have to say.
void RegisterEnums(Kinds& kinds) {
    std::vector<std::pair<std::string, Ease>> eases;
    // Walks the enum by number with both ends included, so it relies on the easings having
    // consecutive values. An easing placed after InOutBounce would get no name until the upper
    // bound moves with it.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e)
        eases.emplace_back(EaseName(static_cast<Ease>(e)), static_cast<Ease>(e));
    // The list is handed over here, so eases must not be read after this call.
    kinds.Enum<Ease>("Ease", std::move(eases));
    kinds.Enum<PrimitiveType>("PrimitiveType", {{"Cube", PrimitiveType::Cube},
                                                {"Sphere", PrimitiveType::Sphere},
                                                {"Capsule", PrimitiveType::Capsule},
                                                {"Cylinder", PrimitiveType::Cylinder},
                                                {"Plane", PrimitiveType::Plane},
                                                {"Quad", PrimitiveType::Quad},
                                                {"Mesh", PrimitiveType::Mesh}});
    kinds.Enum<Image::Type>("ImageType", {{"Simple", Image::Type::Simple},
                                          {"Sliced", Image::Type::Sliced},
                                          {"Tiled", Image::Type::Tiled},
                                          {"Filled", Image::Type::Filled}});
    kinds.Enum<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                                 {"Vertical", Image::FillMethod::Vertical},
                                                 {"Radial90", Image::FillMethod::Radial90},
                                                 {"Radial180", Image::FillMethod::Radial180},
                                                 {"Radial360", Image::FillMethod::Radial360}});
    kinds.Enum<Canvas::RenderMode>("RenderMode", {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                                  {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera},
                                                  {"WorldSpace", Canvas::RenderMode::WorldSpace}});
}

// Field takes a pointer to a data member, while Property takes a getter and a setter, for values
// that must change through the component's own code. The C++ type of the value selects its Codec,
// and a type without one stops the build at the static_assert in field_type.h. The strings are the
// spelling level files use, so they have to stay stable even when a C++ member is renamed.
void RegisterComponents(Kinds& kinds) {
    // The limits keep the field of view off 0 and 180 degrees, where a perspective projection has
    // no usable size: the tangent of half the angle is 0 at one end and unbounded at the other.
    kinds.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView, Range{1, 179})
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
    kinds.Register<Renderer>("Renderer")
        .Field("shape", &Renderer::shape)
        .Field("meshName", &Renderer::meshName)
        .Field("castShadows", &Renderer::castShadows)
        .Property("color", &Renderer::color, &Renderer::SetColor);
    kinds.Register<NavMeshSurface>("NavMeshSurface")
        .Field("center", &NavMeshSurface::center)
        .Field("size", &NavMeshSurface::size, Range{0, 10000});
    kinds.Register<NavMeshObstacle>("NavMeshObstacle")
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size, Range{0, 10000});
    // Any collider, for references; the shapes below are the kinds that can be added.
    kinds.Register<Collider>("Collider");
    kinds.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size, Range{0, 10000});
    kinds.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius, Range{0, 10000});
    kinds.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius, Range{0, 10000})
        .Field("height", &CapsuleCollider::height, Range{0, 10000});
    // Mass starts at 0.0001 and not at 0, which keeps zero and negative masses outside the
    // declared range; both drags may be 0.
    kinds.Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, FieldOptions{Range{0.0001, 1e9}})
        .Field("drag", &Rigidbody::drag, Range{0, 1e9})
        .Field("angularDrag", &Rigidbody::angularDrag, Range{0, 1e9})
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
    // Registered with no fields, so the kind has a name but nothing to set through this
    // registration.
    kinds.Register<Animator>("Animator");
    kinds.Register<NavMeshAgent>("NavMeshAgent")
        .Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed, FieldOptions{Range{0, 1000}})
        .Property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::SetStoppingDistance,
                  FieldOptions{Range{0, 1000}})
        .Property("radius", &NavMeshAgent::radius, &NavMeshAgent::SetRadius, FieldOptions{Range{0.01, 100}});
    // Declares the same radius limits as NavMeshAgent, 0.01 to 100, so a value that fits one fits
    // the other.
    kinds.Register<NavMeshAvoidance>("NavMeshAvoidance")
        .Property("radius", &NavMeshAvoidance::radius, &NavMeshAvoidance::SetRadius, FieldOptions{Range{0.01, 100}});
    // The lower limit of 1 on radius matters because ApplyDrag divides by it and reads zero for a
    // radius that is not positive. The dead zone is compared after that division: with radius 128
    // and deadZone 0.5, a drag of 64 pixels gives 0.5 and still reads zero, while 96 pixels gives
    // 0.75. A handleRange above 1 draws the handle beyond the rim without raising the input, which
    // stays at most 1 in length.
    kinds.Register<FloatingJoystick>("FloatingJoystick")
        .Field("snapX", &FloatingJoystick::snapX)
        .Field("snapY", &FloatingJoystick::snapY)
        .Field("deadZone", &FloatingJoystick::deadZone, Range{0, 1})
        .Field("handleRange", &FloatingJoystick::handleRange, Range{0, 10})
        .Field("radius", &FloatingJoystick::radius, Range{1, 10000});
    kinds.Register<SpriteDisplay>("SpriteDisplay")
        .Field("sprite", &SpriteDisplay::sprite)
        .Field("sortingOrder", &SpriteDisplay::sortingOrder)
        .Field("flipX", &SpriteDisplay::flipX)
        .Field("flipY", &SpriteDisplay::flipY);
    kinds.Register<ParticleSystem>("ParticleSystem")
        .Property("duration", &ParticleSystem::duration, &ParticleSystem::SetDuration)
        .Property("loop", &ParticleSystem::loop, &ParticleSystem::SetLoop)
        .Property("playOnAwake", &ParticleSystem::playOnAwake, &ParticleSystem::SetPlayOnAwake)
        .Property("startLifetime", &ParticleSystem::startLifetime, &ParticleSystem::SetStartLifetime);

    // renderMode is read and written through the names given in RegisterEnums, so a level file
    // says "WorldSpace" and not a number.
    kinds.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder);
    kinds.Register<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha, FieldOptions{Range{0, 1}})
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // No limits are declared for these four, unlike the sizes of the colliders, which may not go
    // below 0.
    kinds.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // type and fillMethod rely on the names from RegisterEnums. The fill amount goes through
    // SetFillAmount and is limited to 0 to 1, a share and not a percentage: a quarter is 0.25.
    kinds.Register<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount, FieldOptions{Range{0, 1}})
        .Property("color", &Image::color, &Image::SetColor)
        .Field("raycastTarget", &Image::raycastTarget);
    kinds.Register<TextLabel>("TextLabel")
        .Property("text", &TextLabel::text, &TextLabel::SetText)
        .Field("fontSize", &TextLabel::fontSize, Range{0, 1000})
        .Field("richText", &TextLabel::richText)
        .Property("color", &TextLabel::color, &TextLabel::SetColor);
    kinds.Register<Button>("Button").Field("interactable", &Button::interactable);
}

// Each template is a name, a description and a function that equips the root object it is given.
// Template names are separate from component names: "Camera", "Canvas" and "Image" are used for
// both, while the template "Text" adds the component registered as "TextLabel".
void RegisterTemplates(Kinds& kinds) {
    kinds.Template("Empty", "an object with nothing on it; add components under \"components\"",
                   [](Engine&, GameObject&) {});
    // The tag is set only here; adding the Camera component to another object leaves that object's
    // tag alone.
    kinds.Template("Camera", "the main camera (tag \"MainCamera\")", [](Engine&, GameObject& root) {
        root.tag = "MainCamera";
        root.AddComponent<Camera>();
    });
    // With a scale of 3 along both sides the plane covers 30 x 30 m. No collider is added, so a
    // level that needs physics contact with the ground has to add one.
    kinds.Template("Ground", "walkable ground: a 10 x 10 m plane before its scale, in the navigation mesh",
                   [](Engine&, GameObject& root) {
                       root.AddComponent<Renderer>(PrimitiveType::Plane);
                       root.AddComponent<NavMeshSurface>();
                   });
    // The renderer, the collider and the navigation obstacle are three separate components. The
    // last two have their own center and size fields, so setting one leaves the other as it was;
    // scaling the object is the way to resize them together. A scale of (2, 1, 4) makes a box of 2
    // x 1 x 4 m.
    kinds.Template("Obstacle", "a solid 1 m box before its scale that walkers go around",
                   [](Engine&, GameObject& root) {
                       root.AddComponent<Renderer>(PrimitiveType::Cube);
                       root.AddComponent<BoxCollider>();
                       root.AddComponent<NavMeshObstacle>();
                   });
    kinds.Template("Canvas", "the root of a screen interface", [](Engine&, GameObject& root) {
        root.AddComponent<Canvas>();
        root.AddComponent<RectTransform>();
    });
    kinds.Template("Image", "a rectangle of a screen interface showing a sprite or a colour",
                   [](Engine&, GameObject& root) {
                       root.AddComponent<RectTransform>();
                       root.AddComponent<Image>();
                   });
    kinds.Template("Text", "a label of a screen interface", [](Engine&, GameObject& root) {
        root.AddComponent<RectTransform>();
        root.AddComponent<TextLabel>();
    });
}

}  // namespace

// The one function here that other files can call. Enum names go in before the components whose
// fields use them, because a default written without a registered name comes out as a bare number.
void RegisterEngineKinds(Kinds& kinds) {
    RegisterEnums(kinds);
    RegisterComponents(kinds);
    RegisterTemplates(kinds);
}

}  // namespace engine::level
