#pragma once
// On the root of every player object: makes the owner's copy the
// first-person rig (child `localPlayer`) and every other copy the remote
// body (child `networkPlayer`), and announces when the local player is ready.
//
// The switch happens as the copy is created, before any component of the two
// children wakes, so a remote copy's rig (movement, health, weapons) never
// runs and never touches this client's shared input state. On a remote copy
// the root's character capsule is disabled too: only the owner's capsule
// meets the scene's triggers.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::render {
class Camera;
}

namespace bh {

class PlayerSetup : public engine::Component {
 public:
  struct Shared {
    // The owner's copy has switched to the local rig.
    engine::Event<> onLocalPlayerActive;
  };
  static Shared& shared(engine::GameContext& context);

  bool isLocalPlayer = false;
  engine::Ref<engine::GameObject> localPlayer;    // first-person rig child
  engine::Ref<engine::GameObject> networkPlayer;  // remote body child
  engine::Ref<render::Camera> mainCam;            // the room camera, owner's copy only

  // Owner's copy: turns the remembered room camera back on.
  void EnableRoomCam();

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  bool mine_ = false;
};

}  // namespace bh
