#pragma once
// Cameras and the conversions between the world and the screen.
//
// Screen points are pixels from the bottom-left corner of the screen (as the pointer input
// reports them); the z of a screen point is the distance in world units in front of the camera,
// measured along its forward axis. The camera looks along its transform's +z with +y up; its
// placement is read from the transform's world position and rotation (scale plays no part).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees, perspective only; kept within 1..179
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000;   // world units
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units, orthographic only; above 0
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1);

    // The first enabled camera tagged "MainCamera", else the first enabled camera, in the order
    // in which they were enabled. Before any camera has been enabled (a scene still waking up),
    // the same rule over the enabled cameras on active objects of the loaded scenes, in
    // hierarchy order; null when there is none.
    static Camera* main();
    // Every enabled camera, in the order in which they were enabled.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width over height

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through the screen point (its z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    // Camera space: +x right, +y up, +z forward, in world units; no scale.
    Vector3 WorldToCameraPoint(Vector3 world) const;
    Vector3 CameraToWorldPoint(Vector3 local) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's width and height at distance 1 (perspective) or in total (orthographic).
    Vector2 HalfExtents() const;
};

}  // namespace engine
