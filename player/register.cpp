/*
 * Binds the player components to the names that map and template data use for them. A single
 * function does this as a flat list: each statement opens a component under a string, then chains
 * one call per exposed member, pairing a string with a member pointer. The statements do not use
 * one another's results, and the function creates no component and reads no member value; it only
 * describes where values go.
 */
#include "player/register.h"

#include "player/player_camera_recoil.h"

#include "content/loader/component_registry.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "player/dmg_pole.h"
#include "player/jump_pad.h"
#include "player/network_character.h"
#include "player/network_player_state.h"
#include "player/player_force_reciever.h"
#include "player/player_health.h"
#include "player/player_movement.h"
#include "player/player_setup.h"
#include "player/players_setup.h"
#include "player/figure_animator.h"
#include "player/revive_controller.h"
#include "player/revive_input.h"
#include "player/void_controller.h"

namespace bh {

// The compiler checks the member pointers but not the strings beside them. Renaming a member in
// C++ therefore fails to build until it is updated here, while changing a string still builds and
// leaves data written with the old name without its match.
void registerPlayerComponents(content::ComponentRegistry& registry) {
  // Partners these find themselves (by tag, on their own object, a parent
  // or a child) are not fields.
  registry.type<PlayersSetup>("PlayersSetup").field("spawnPoints", &PlayersSetup::spawnPoints);
  // ReviveController::onCreate reads these two references from the PlayerSetup on its own object
  // and copies each one only where its own is empty.
  registry.type<PlayerSetup>("PlayerSetup")
      .field("localPlayer", &PlayerSetup::localPlayer)
      .field("networkPlayer", &PlayerSetup::networkPlayer);
  registry.type<NetworkCharacter>("NetworkCharacter")
      .field("nPlayerState", &NetworkCharacter::nPlayerState)
      .field("showRotation", &NetworkCharacter::showRotation)
      .field("smoothTimePosition", &NetworkCharacter::smoothTimePosition)
      .field("smoothTimeRotation", &NetworkCharacter::smoothTimeRotation)
      .field("shootEffectFrequency", &NetworkCharacter::shootEffectFrequency)
      .field("networkRenderer", &NetworkCharacter::networkRenderer)
      .field("suitRoot", &NetworkCharacter::suitRoot)
      .field("minimapRenderer", &NetworkCharacter::minimapRenderer);
  // The revive and bleed-out progress are left out because they are running state:
  // ReviveController::onUpdate writes them while the player is down or being revived.
  registry.type<NetworkPlayerState>("NetworkPlayerState")
      .field("weapons", &NetworkPlayerState::weapons)
      .field("muzzlePositions", &NetworkPlayerState::muzzlePositions)
      .field("localPlayerLookAtOffset", &NetworkPlayerState::localPlayerLookAtOffset)
      .field("downedAnim", &NetworkPlayerState::downedAnim)
      .field("nPlayerCanvas", &NetworkPlayerState::nPlayerCanvas)
      .field("reviveButton", &NetworkPlayerState::reviveButton)
      .field("reviveBar", &NetworkPlayerState::reviveBar);
  registry.type<PlayerMovement>("PlayerMovement")
      .field("head", &PlayerMovement::head)
      .field("player", &PlayerMovement::player)
      .field("sensMutiplier", &PlayerMovement::sensMutiplier)
      .field("movementSpeedHipfire", &PlayerMovement::movementSpeedHipfire)
      .field("movementSpeedAiming", &PlayerMovement::movementSpeedAiming)
      .field("movementSpeedHipfireUpgraded", &PlayerMovement::movementSpeedHipfireUpgraded)
      .field("movementSpeedAimingUpgraded", &PlayerMovement::movementSpeedAimingUpgraded)
      .field("cameraRotationLimit", &PlayerMovement::cameraRotationLimit)
      .field("gravityMultiplier", &PlayerMovement::gravityMultiplier)
      .field("aliveMultiplier", &PlayerMovement::aliveMultiplier)
      .field("downedMultiplier", &PlayerMovement::downedMultiplier)
      .field("airTimeThreshold", &PlayerMovement::airTimeThreshold)
      .field("fallDamage", &PlayerMovement::fallDamage);
  registry.type<PlayerHealth>("PlayerHealth")
      .field("playerCamRecoil", &PlayerHealth::playerCamRecoil)
      .field("cameraRecoilMultiplier", &PlayerHealth::cameraRecoilMultiplier)
      .field("initialRegenDelay", &PlayerHealth::initialRegenDelay)
      .field("regenTime", &PlayerHealth::regenTime)
      .field("normalHealth", &PlayerHealth::normalHealth)
      .field("upgradedHealth", &PlayerHealth::upgradedHealth)
      .field("headParentAnimation", &PlayerHealth::headParentAnimation);
  // The reviveController reference is supplied by the data, unlike the partners that components
  // look up themselves.
  registry.type<FigureAnimator>("FigureAnimator")
      .field("figure", &FigureAnimator::figure)
      .field("reviveController", &FigureAnimator::reviveController)
      .field("walkSpeed", &FigureAnimator::walkSpeed)
      .field("strideSpeed", &FigureAnimator::strideSpeed)
      .field("fadeLength", &FigureAnimator::fadeLength);
  // Speeds are progress per second towards 100. With the defaults a revive takes 100 / 20 = 5 s,
  // or 100 / 60 = about 1.7 s upgraded, and a bleed-out 100 / 3 = about 33 s, not counting time
  // paused by a revive. bleedoutSpeed also sets when another client's bleed-out message is
  // accepted: 100 - 2 * 3 = 94 by default, so clients need the same value to agree.
  registry.type<ReviveController>("ReviveController")
      .field("networkPlayer", &ReviveController::networkPlayer)
      .field("localPlayer", &ReviveController::localPlayer)
      .field("reviveSpeedNormal", &ReviveController::reviveSpeedNormal)
      .field("reviveSpeedUpgraded", &ReviveController::reviveSpeedUpgraded)
      .field("bleedoutSpeed", &ReviveController::bleedoutSpeed);
  // No fields: the target is found at run time by tag and distance, and the held flag for touch
  // buttons and bots lives in the context's shared state.
  registry.type<ReviveInput>("ReviveInput");
  registry.type<DmgPole>("DmgPole")
      .field("canDmg", &DmgPole::canDmg)
      .field("waitTime", &DmgPole::waitTime)
      .field("dmg", &DmgPole::dmg);
  registry.type<PlayerForceReciever>("PlayerForceReciever").field("mass", &PlayerForceReciever::mass);
  // waitTime is also a DmgPole field, but each is bound to its own class's member, so the two are
  // tuned separately.
  registry.type<JumpPad>("JumpPad")
      .field("waitTime", &JumpPad::waitTime)
      .field("dir", &JumpPad::dir)
      .field("force", &JumpPad::force)
      .field("time", &JumpPad::time);
  registry.type<VoidController>("VoidController");
}

}  // namespace bh
