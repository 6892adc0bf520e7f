#pragma once
// The shared input state and a few facts about the local player, one copy
// per client (`Inputs::shared(context)`, settings/inputs.h). It stands in the
// match core so that every layer can read and write it: the controls
// (settings/) and bots write the sticks and buttons, the player, the scores
// and the weapons write the facts, the HUD and the economy read them.
#include <cstdint>

#include "platform/engine/ref.h"

namespace bh::engine {
class GameObject;
}

namespace bh {

struct InputState {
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

}  // namespace bh
