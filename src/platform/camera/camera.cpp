#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera/screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// The screen and the enabled cameras of the running engine: every engine starts with the
// default screen and no cameras.
struct ScreenState final : EngineService {
    explicit ScreenState(Engine&) {}
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    std::vector<Camera*> cameras;
};

ScreenState& State() { return Engine::Current().Service<ScreenState>(); }

// Keeps the projective divide finite for points in the camera's own plane.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("Screen: refused resolution " + std::to_string(width) + " x " + std::to_string(height) +
                     "; both sides must be at least 1 pixel");
        return;
    }
    State().width = width;
    State().height = height;
}

namespace {

// The tagged camera among `cameras`, else the first; null for none.
Camera* Pick(const std::vector<Camera*>& cameras) {
    for (Camera* c : cameras)
        if (c->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    if (const auto& cameras = engine->Service<ScreenState>().cameras; !cameras.empty()) return Pick(cameras);
    // None has run OnEnable yet: while a scene wakes up, objects made before the camera still
    // find the one the scene holds.
    std::vector<Camera*> found = engine->FindObjectsOfType<Camera>();
    std::erase_if(found, [](const Camera* c) { return !c->enabled(); });
    return Pick(found);
}

const std::vector<Camera*>& Camera::allCameras() { return State().cameras; }

void Camera::OnEnable() { State().cameras.push_back(this); }

void Camera::OnDisable() { std::erase(State().cameras, this); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vector2 Camera::HalfExtents() const {
    if (orthographic) {
        const float size = std::max(orthographicSize, 1e-6f);  // a flat view would divide by zero
        return {size * aspect(), size};
    }
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToCameraPoint(Vector3 world) const {
    return Quaternion::Inverse(transform().rotation()) * (world - transform().position());
}

Vector3 Camera::CameraToWorldPoint(Vector3 local) const {
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 local = WorldToCameraPoint(world);
    const Vector2 half = HalfExtents();
    // Normalised device coordinates in -1..1 across the view.
    Vector2 ndc = orthographic
                      ? Vector2{local.x / half.x, local.y / half.y}
                      : Vector2{local.x / (SafeDepth(local.z) * half.x), local.y / (SafeDepth(local.z) * half.y)};
    return {(ndc.x + 1) * 0.5f * static_cast<float>(pixelWidth()),
            (ndc.y + 1) * 0.5f * static_cast<float>(pixelHeight()), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 half = HalfExtents();
    const Vector2 ndc{screen.x / static_cast<float>(pixelWidth()) * 2 - 1,
                      screen.y / static_cast<float>(pixelHeight()) * 2 - 1};
    const float scale = orthographic ? 1.0f : screen.z;
    return CameraToWorldPoint({ndc.x * half.x * scale, ndc.y * half.y * scale, screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {origin, transform().forward()};
    const Vector3 direction = (origin - transform().position()).normalized();
    return {origin, direction};
}

}  // namespace engine
