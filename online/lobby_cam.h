#pragma once
// A camera's waiting panel: shown while the component is enabled (the room
// camera of a map, before the player's own camera takes over).
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh {

class LobbyCam : public engine::Component {
 public:
  engine::Ref<engine::GameObject> waitingUI;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace bh
