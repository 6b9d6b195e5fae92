/*
 * Converts between world space and screen pixels for a perspective view, and lists the camera with
 * the render system while enabled. PixelRect turns the fractional viewport into pixels, and both
 * directions of conversion rest on it, so they agree when the viewport covers part of the screen.
 */
#include "render/Camera.h"

#include <cmath>

#include "core/Engine.h"
#include "render/RenderSystem.h"

namespace eng {

Camera* Camera::Main() {
    const auto& cameras = Engine::Current().GetSystem<RenderSystem>().Cameras();
    for (Camera* c : cameras)
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

Vec4 Camera::PixelRect() const {
    const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {viewportRect.x * w, viewportRect.y * h, viewportRect.z * w, viewportRect.w * h};
}

float Camera::Aspect() const {
    const Vec4 rect = PixelRect();
    // A viewport without height counts as square instead of dividing by zero.
    return rect.w > 0.0f ? rect.z / rect.w : 1.0f;
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return glm::inverse(TRS(t.Position(), t.Rotation(), Vec3(1.0f)));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 view = Vec3(WorldToCameraMatrix() * Vec4(world, 1.0f));
    const Vec4 clip = ProjectionMatrix() * Vec4(view, 1.0f);
    const Vec4 rect = PixelRect();
    // A point in the camera's own plane has no projection, so the viewport centre stands in for
    // it.
    if (clip.w == 0.0f) return {rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f, 0.0f};
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Maps -1..1 onto the rect: ndc.x 0.5 in an 800 pixel wide rect starting at 0 gives 600. The z
    // is view depth, not clip depth, which is what ScreenToWorldPoint expects back.
    return {rect.x + (ndc.x + 1.0f) * 0.5f * rect.z, rect.y + (ndc.y + 1.0f) * 0.5f * rect.w, view.z};
}

Vec3 Camera::ScreenToCameraDirection(Vec2 screen) const {
    const Vec4 rect = PixelRect();
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = rect.z > 0.0f ? (screen.x - rect.x) / rect.z * 2.0f - 1.0f : 0.0f;
    const float ny = rect.w > 0.0f ? (screen.y - rect.y) / rect.w * 2.0f - 1.0f : 0.0f;
    // Left unnormalised so that multiplying by a depth reaches the plane at that depth.
    return {nx * halfHeight * Aspect(), ny * halfHeight, 1.0f};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * (ScreenToCameraDirection(Vec2(screen)) * screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform& t = GetTransform();
    const Vec3 direction = t.Rotation() * ScreenToCameraDirection(screen);
    // The forward part of the direction is 1, so this start lies on the near plane for off-centre
    // pixels too.
    return Ray(t.Position() + direction * nearClipPlane, direction);
}

void Camera::OnEnable() { Engine::Current().GetSystem<RenderSystem>().Add(this); }

void Camera::OnDisable() { Engine::Current().GetSystem<RenderSystem>().Remove(this); }

}  // namespace eng
