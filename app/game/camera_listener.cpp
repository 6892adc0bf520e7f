/*
 * Moves its object to the pose of the camera being looked through, chosen afresh at each late
 * update.
 */
#include "app/game/camera_listener.h"

#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"

namespace bh::game {

namespace {
constexpr std::uint32_t kDefaultLayerBit = 1u << 0;
}

render::Camera* CameraListener::activeCamera(engine::GameContext& context) {
  render::Camera* best = nullptr;
  // cameras() is in increasing depth: the last world camera wins.
  for (render::Camera* camera : render::RenderWorld::of(context).cameras())
    if (camera->cullingMask & kDefaultLayerBit) best = camera;
  // The main camera is only the fallback, and the result can still be null.
  return best ? best : render::Camera::main(context);
}

void CameraListener::onLateUpdate() {
  render::Camera* camera = activeCamera(context());
  // With no camera the object keeps its last pose.
  if (!camera) return;
  const engine::Transform& from = camera->transform();
  transform().setPositionAndRotation(from.position(), from.rotation());
}

}  // namespace bh::game
