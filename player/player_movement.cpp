/*
 * Moves and turns the local player once per fixed step from the shared input state. A step moves
 * the capsule, turns body and head, checks for a landing, then leaves the head rotation in
 * NetworkCharacter for the other copies. The Change methods only store the speeds, sensitivities
 * and flags that later steps read. PlayerHealth also writes currentHealthMultiplier directly, and
 * landing calls its TakeDamage.
 */
#include "player/player_movement.h"

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/physics/character_controller.h"
#include "player/network_character.h"
#include "player/player_health.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

void PlayerMovement::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { UpdateSensitivity(); });
}

void PlayerMovement::onDisable() { settingsSub_.reset(); }

void PlayerMovement::onStart() {
  cc = getComponentInParent<physics::CharacterController>(true);
  if (!cc) log().error("PlayerMovement on \"{}\" found no character controller; the player cannot move", name());
  playerHealth = getComponent<PlayerHealth>();
  if (!playerHealth) log().warning("PlayerMovement on \"{}\" found no PlayerHealth; falls do no damage", name());
  nc = getComponentInParent<NetworkCharacter>(true);
  UpdateSensitivity();
  hasFallPerk = false;
  aiming = false;
  currentMovementSpeedHipfire = movementSpeedHipfire;
  currentMovementSpeedAiming = movementSpeedAiming;
  currentMovementSpeed = movementSpeedHipfire;
  currentSensitivity = lookSensitivity;
}

void PlayerMovement::UpdateSensitivity() {
  lookSensitivity = sensMutiplier * static_cast<float>(UPlayerPrefs::GetInt(context(), SettingsList::sensitivity_key));
  lookSensitivityAiming =
      sensMutiplier * static_cast<float>(UPlayerPrefs::GetInt(context(), SettingsList::sensitivity_aiming_key));
  // Refreshed here so that settings saved in the middle of aiming apply without another
  // ChangeAiming.
  currentSensitivity = aiming ? lookSensitivityAiming : lookSensitivity;
}

void PlayerMovement::ChangeAiming(bool isAiming) {
  aiming = isAiming;
  currentMovementSpeed = aiming ? currentMovementSpeedAiming : currentMovementSpeedHipfire;
  currentSensitivity = aiming ? lookSensitivityAiming : lookSensitivity;
}

// Changes only the stored pair; currentMovementSpeed picks up the new value at the next
// ChangeAiming.
void PlayerMovement::ChangeSpeedUpgrade(bool hasPerk) {
  currentMovementSpeedHipfire = hasPerk ? movementSpeedHipfireUpgraded : movementSpeedHipfire;
  currentMovementSpeedAiming = hasPerk ? movementSpeedAimingUpgraded : movementSpeedAiming;
}

void PlayerMovement::ChangeFallDamage(bool hasPerk) { hasFallPerk = hasPerk; }

void PlayerMovement::ChangeHealthState(bool alive) {
  currentHealthMultiplier = alive ? aliveMultiplier : downedMultiplier;
}

engine::Vec3 PlayerMovement::Gravity() const {
  return {0.f, clock().fixedDeltaTime * gravity * gravityMultiplier, 0.f};
}

void PlayerMovement::onFixedUpdate() {
  const float step = clock().fixedDeltaTime;
  move(step);
  look();
  landing(step);
  // Read after look, so the relayed rotation includes this step's turn.
  if (nc && head) nc->correctPlayerRot = head->rotation();
}

void PlayerMovement::move(float step) {
  if (!cc) return;
  const auto& in = Inputs::shared(context());
  engine::Vec3 m{in.horizontal, 0.f, in.vertical};
  // Diagonals are no faster: (1, 0, 1) becomes about (0.71, 0, 0.71). A slight tilt still gives
  // full speed, and the length check keeps a centred stick from dividing by zero.
  m = engine::magnitude(m) > 0.00001f ? glm::normalize(m) : engine::kZero;
  const engine::Vec3 d = player ? player->transformDirection(m) : m;
  float hx = d.x, hz = d.z, v = 0.f;
  if (in.localPlayerReviving || in.buyingUpgrade || in.flying) {
    // The stick is ignored in these states; during a launch PlayerForceReciever moves the same
    // capsule.
    hx = hz = 0.f;
    v = step * gravity * gravityMultiplier;
  }
  const float s = currentMovementSpeed * currentHealthMultiplier * step;
  // The separate gravity term stays outside s, so the crawl multiplier does not weaken it. It adds
  // the same distance each step, so falling speed does not build up.
  cc->move({hx * s, v * s + step * gravity * gravityMultiplier, hz * s});
}

// The look input is applied once per fixed step, not scaled by time.
void PlayerMovement::look() {
  const auto& in = Inputs::shared(context());
  if (in.buyingUpgrade || in.localPlayerReviving) return;
  if (player) player->rotate(engine::Vec3{0.f, in.mouseX * currentSensitivity, 0.f});
  if (head) {
    // The pitch is kept as a running angle so that it can be limited directly; the yaw above turns
    // the whole body and has no limit.
    currentCameraRotationX = engine::clamp(currentCameraRotationX - in.mouseY * currentSensitivity,
                                           -cameraRotationLimit, cameraRotationLimit);
    head->setLocalRotation(engine::euler(currentCameraRotationX, 0.f, 0.f));
  }
}

// Adds up the time off the ground and charges for it on touching down: 1.5 s at a fallDamage of 20
// would cost 30. Falls up to airTimeThreshold cost nothing. The time is cleared on the ground even
// with the perk, so it cannot carry over into a later fall.
void PlayerMovement::landing(float step) {
  if (!cc) return;
  const bool grounded = cc->isGrounded();
  if (!grounded) {
    airTime += step;
    return;
  }
  if (airTime > airTimeThreshold && !hasFallPerk && playerHealth)
    playerHealth->TakeDamage(airTime * fallDamage);
  airTime = 0.f;
}

}  // namespace bh
