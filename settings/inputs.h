#pragma once
// The shared input state and a few facts about the local player, one copy
// per client. The touch controls (UIInputs), the desktop controls
// (DesktopInputs) and later bots write it; the player, weapon, economy and
// HUD components read it. Button flags are held states; the try* flags are
// one-shot requests that their consumer clears when it acts on one, so
// presses before that merge into one request.
//
// An Inputs component carries no state of its own: enabling one (once per
// match scene) clears the per-match facts and the button flags, while the
// stick and look axes and `flying` keep their values.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
class GameObject;
}

namespace bh {

class Inputs : public engine::Component {
 public:
  struct Shared {
    float vertical = 0;    // movement stick, forward/back, -1..1
    float horizontal = 0;  // movement stick, sideways, -1..1
    float mouseX = 0;      // look input, sideways, this step
    float mouseY = 0;      // look input, up/down, this step
    bool triggerState = false;  // fire held
    bool meleeState = false;    // melee held
    bool tryReload = false;        // one reload request
    bool tryAiming = false;        // one aim toggle request
    bool trySwitchWeapon = false;  // one weapon switch request
    engine::Ref<engine::GameObject> localPlayer;  // the local player's rig, none while not spawned
    float localPlayerHealth = 0;
    float localPlayerMaxHealth = 0;
    bool localPlayerDowned = false;
    std::int32_t localPlayerPoints = 0;
    bool localPlayerReviving = false;
    bool buyingUpgrade = false;
    std::int32_t currentWeaponCurrentUpgradeLevel = 0;
    bool switchingWeapons = false;
    bool meleeing = false;
    bool flying = false;  // launched by a jump pad
    bool swiftHands = false;
  };
  static Shared& shared(engine::GameContext& context);

  // Clears everything but the four axes and `flying`.
  static void ClearMatchState(engine::GameContext& context);

  void onEnable() override;
};

}  // namespace bh
