#pragma once
// Keeps its object (which carries the AudioListener) where the active
// camera is, so the game is heard from where it is seen: the enabled camera
// of the highest depth that draws the default layer (the player camera over
// the room camera; the weapon and interface cameras draw other layers),
// else the main camera.
#include "platform/engine/component.h"

namespace bh::render {
class Camera;
}

namespace bh::game {

class CameraListener : public engine::Component {
 public:
  void onLateUpdate() override;

  // The camera the player is looking through; null when none is enabled.
  static render::Camera* activeCamera(engine::GameContext& context);
};

}  // namespace bh::game
