#pragma once
// On the local player's camera: when first active, hands this camera to the
// world-space canvases (tag "WorldCanvas"), to the world-interaction
// controller (tag "WorldUIController") and to the HUD's indicators (tag
// "LocalUI").
#include "platform/engine/component.h"

namespace bh {

// Implemented by the world-interaction controller: the node its pointer
// rays and distance checks start from.
class WorldUILocalPlayerLink {
 public:
  virtual ~WorldUILocalPlayerLink() = default;
  virtual void SetLocalPlayer(engine::Transform& camera) = 0;
};

// Implemented by the HUD's world indicators: the camera they project through.
class PlayerCamLink {
 public:
  virtual ~PlayerCamLink() = default;
  virtual void SetPlayerCam(engine::GameObject& camera) = 0;
};

class PlayerCameraUI : public engine::Component {
 public:
  void onStart() override;
};

}  // namespace bh
