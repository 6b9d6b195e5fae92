#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ray.h"

namespace eng {

// A perspective view along the object's forward (+z). Screen points are in pixels of the
// screen (Screen::Width/Height) with the origin at the bottom-left corner; a screen point's z is
// the distance in front of the camera along its forward axis (negative behind it). Matrices follow the engine's
// left-handed convention (view space looks along +z); a backend with another convention
// converts them.
class Camera final : public ComponentBase<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the screen
    Vec4 backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
    float depth = 0.0f;  // cameras draw in ascending depth

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera.
    static Camera* Main();

    Vec4 PixelRect() const;  // x, y, width, height in pixels
    float Aspect() const;
    Mat4 ProjectionMatrix() const;
    Mat4 WorldToCameraMatrix() const;  // position and rotation only; scale does not distort the view

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(Vec2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 ScreenToCameraDirection(Vec2 screen) const;  // camera-space direction with z = 1
};

}  // namespace eng
