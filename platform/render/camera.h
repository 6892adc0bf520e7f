#pragma once
// A camera component: draws the layers of its culling mask from its
// object's position and rotation into its viewport rectangle. Several
// cameras layer by depth (a room camera, the player camera, the weapon
// camera drawn over it with depth cleared, a camera for world-space
// interface), each clearing as its clear flags say.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/frame.h"

namespace bh::engine {
class GameContext;
}

namespace bh::render {

struct Ray {
  engine::Vec3 origin{0.0f};
  engine::Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  engine::Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

class Camera final : public engine::Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;         // cameras draw in increasing depth
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  ClearFlags clearFlags = ClearFlags::Skybox;
  engine::Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  engine::Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport: x, y from the bottom-left, width, height (fractions)
  bool orthographic = false;
  float orthographicSize = 5.0f;

  // The camera tagged "MainCamera" that is enabled and active; null if none.
  static Camera* main(engine::GameContext& context);

  // Width / height of its viewport on the current screen.
  float aspect() const;
  // Viewport size in window pixels.
  engine::Vec2 pixelSize() const;
  CameraView view() const;
  engine::Mat4 projectionMatrix() const;
  engine::Mat4 worldToCameraMatrix() const;  // GL view space

  // Screen points are in window pixels from the bottom-left; z is the
  // distance in front of the camera along its forward (negative behind).
  engine::Vec3 worldToScreenPoint(engine::Vec3 world) const;
  // Viewport points: 0..1 over the camera's rectangle, same z.
  engine::Vec3 worldToViewportPoint(engine::Vec3 world) const;
  engine::Vec3 viewportToWorldPoint(engine::Vec3 viewport) const;
  engine::Vec3 screenToWorldPoint(engine::Vec3 screen) const;
  Ray viewportPointToRay(engine::Vec2 viewport) const;
  Ray screenPointToRay(engine::Vec2 screen) const;

  void onEnable() override;
  void onDisable() override;

 private:
  engine::Vec3 viewportFromScreen(engine::Vec3 screen) const;
};

}  // namespace bh::render
