/*
 * Turns a camera component's fields and transform into the view data of a frame, and converts
 * points between world, viewport and screen space. The conversions share view() and
 * projectionFor(), so they agree with each other. Screen points pass through viewport space in
 * both directions, with rect placing the viewport in the window. Enabling a camera registers it
 * with the context's RenderWorld, whose list main() searches.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/context.h"
#include "platform/render/render_world.h"

namespace bh::render {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

Camera* Camera::main(engine::GameContext& context) {
  for (Camera* c : RenderWorld::of(context).cameras()) {
    if (c->compareTag("MainCamera")) return c;
  }
  return nullptr;
}

// Each side is at least one pixel, so aspect() and viewportFromScreen() can divide by it even when
// the window or rect has no area. A rect width of 0.5 on a 1920-pixel screen gives 960.
Vec2 Camera::pixelSize() const {
  const glm::ivec2 screen = RenderWorld::of(context()).screenSize();
  return {std::max(1.0f, rect.z * screen.x), std::max(1.0f, rect.w * screen.y)};
}

float Camera::aspect() const {
  const Vec2 p = pixelSize();
  return p.x / p.y;
}

CameraView Camera::view() const {
  CameraView v;
  v.source = this;
  const engine::Transform& t = transform();
  // Scale does not reach the view: only position and rotation.
  v.view = viewMatrixFrom(engine::trs(t.position(), t.rotation(), Vec3(1.0f)));
  v.position = t.position();
  v.forward = t.forward();
  v.fieldOfView = fieldOfView;
  v.nearPlane = nearClipPlane;
  // Equal planes would make the projection divide by zero.
  v.farPlane = std::max(farClipPlane, nearClipPlane + 0.001f);
  v.viewport = rect;
  v.clear = clearFlags;
  v.clearColor = backgroundColor;
  v.cullingMask = cullingMask;
  v.depth = depth;
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  return v;
}

engine::Mat4 Camera::projectionMatrix() const { return projectionFor(view(), aspect()); }

engine::Mat4 Camera::worldToCameraMatrix() const { return view().view; }

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const CameraView v = view();
  const Vec4 clip = projectionFor(v, aspect()) * v.view * Vec4(world, 1.0f);
  // A perspective point level with the eye has w near 0; the substitute keeps the division finite.
  const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  const Vec3 ndc = Vec3(clip) / w;
  // Replaces NDC depth with world units along forward, the z that viewportToWorldPoint() expects
  // back.
  const float z = glm::dot(world - v.position, v.forward);
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 vp = worldToViewportPoint(world);
  const glm::ivec2 screen = RenderWorld::of(context()).screenSize();
  const Vec2 size = pixelSize();
  return {rect.x * screen.x + vp.x * size.x, rect.y * screen.y + vp.y * size.y, vp.z};
}

Vec3 Camera::viewportFromScreen(Vec3 screen) const {
  const glm::ivec2 s = RenderWorld::of(context()).screenSize();
  const Vec2 size = pixelSize();
  return {(screen.x - rect.x * s.x) / size.x, (screen.y - rect.y * s.y) / size.y, screen.z};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
  const CameraView v = view();
  const engine::Mat4 inv = glm::inverse(projectionFor(v, aspect()) * v.view);
  const Vec2 ndc = viewport * 2.0f - 1.0f;
  // Unprojects the point at NDC depths -1 and 1, GL's near and far planes, so the ray starts on
  // the near plane and not at the eye.
  const Vec4 n = inv * Vec4(ndc, -1.0f, 1.0f);
  const Vec4 f = inv * Vec4(ndc, 1.0f, 1.0f);
  const Vec3 nearPoint = Vec3(n) / n.w;
  const Vec3 farPoint = Vec3(f) / f.w;
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  const Vec3 vp = viewportFromScreen(Vec3(screen, 0.0f));
  return viewportPointToRay(Vec2(vp));
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
  const CameraView v = view();
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    const engine::Transform& t = transform();
    return v.position + t.right() * ((viewport.x * 2 - 1) * w) + t.up() * ((viewport.y * 2 - 1) * h) +
           v.forward * viewport.z;
  }
  const Ray r = viewportPointToRay(Vec2(viewport));
  // z is a distance along the camera's forward, not along the ray.
  const float along = glm::dot(r.direction, v.forward);
  // Stretches the ray until its forward part equals z: at 60 degrees off axis the dot product is
  // 0.5, so a depth of 10 needs 20 units. The floor on the divisor avoids dividing by zero.
  const Vec3 fromEye = r.direction * (viewport.z / std::max(along, 1e-6f));
  return v.position + fromEye;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(viewportFromScreen(screen)); }

void Camera::onEnable() { RenderWorld::of(context()).add(this); }
void Camera::onDisable() { RenderWorld::of(context()).remove(this); }

}  // namespace bh::render
