#pragma once
// Icons in the world that always face the local player: every object tagged
// "FacePlayer" when this first becomes active, turned each frame to look at
// the local player (the object tagged "LocalPlayer", looked up when the local
// player becomes active) + `offset`. Without a local player they stand still.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh {

class MapIcons : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> icons;
  engine::Ref<engine::GameObject> localPlayer;
  engine::Vec3 offset{0.f, 1.9f, 0.f};

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  void findLocalPlayer();
  engine::Subscription localPlayerSub_;
};

}  // namespace bh
