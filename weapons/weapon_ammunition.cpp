/*
 * Keeps a gun's round counts and runs its reload as a routine that waits for the animation before
 * moving rounds. Shots, the reload input and the check after equipping all meet in RequestReload,
 * which decides whether reload() starts. Changes to the counts end in UpdateUI, so the gun's own
 * counter follows them.
 */
#include "weapons/weapon_ammunition.h"

#include <string>

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/text_mesh.h"
#include "player/player_health.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_parts.h"

namespace bh {

void WeaponAmmunition::onCreate() {
  weaponAiming = getComponent<WeaponAimingPart>();
  weaponAnimations = getComponent<WeaponAnimationsPart>();
  weaponSounds = getComponent<WeaponSoundsPart>();
  engine::GameObject* rig = context().scenes().findWithTag("LocalPlayer");
  weaponController = rig ? rig->getComponent<WeaponController>() : nullptr;
  if (!weaponController) log().warning("Weapon controller not found on local player!");
  AssignCorrectValues();
}

void WeaponAmmunition::AssignCorrectValues() {
  ammoLeft = maxAmmo;
  bulletsInClip = clipSize;  // the chamber starts empty
  // With a magazine of 30 and a chamber the gun holds up to 31, but starts at 30.
  maxBulletsInGun = clipSize + (hasChamber ? 1 : 0);
  UpdateUI();
}

void WeaponAmmunition::RefillAmmo() {
  ammoLeft = maxAmmo;
  UpdateUI();
}

void WeaponAmmunition::onEnable() {
  ApplySettings();
  // Hiding the gun cancels its reload routine before that can clear the flag, and a flag left set
  // would block later reloads.
  reloading = false;
  startRoutine(equipCheck());
  UpdateUI();
  downedSub_ = PlayerHealth::shared(context()).onDownedStateChanged.subscribe([this](bool d) { DownedStateChanged(d); });
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySettings(); });
}

void WeaponAmmunition::onDisable() {
  downedSub_.reset();
  settingsSub_.reset();
}

void WeaponAmmunition::onUpdate() {
  Inputs::Shared& in = Inputs::shared(context());
  if (!in.tryReload) return;
  // Cleared before the upgrade check, so a press made during a purchase is dropped instead of
  // firing afterwards.
  in.tryReload = false;
  if (!in.buyingUpgrade) RequestReload();
}

// Waits just past the equip clip. The controller waits the same length before it ends the switch,
// and RequestReload refuses while a switch runs, so the extra 0.01 s lets the request through.
engine::Routine WeaponAmmunition::equipCheck() {
  co_await engine::waitSeconds((weaponAnimations ? weaponAnimations->EquipAnimationLength() : 0.f) + 0.01f);
  if (bulletsInClip <= 0) RequestReload();
}

void WeaponAmmunition::FireWeapon() {
  bulletsInClip -= 1;
  UpdateUI();
  if (bulletsInClip <= 0) RequestReload();
}

void WeaponAmmunition::RequestReload() {
  if (weaponController && weaponController->ChangingWeapons()) return;
  if (ammoLeft > 0) {
    if (bulletsInClip >= maxBulletsInGun || reloading) return;
    takeOutOfAim();
    // A reload is a routine of the gun in hand: a gun that is put away
    // (switched, or hidden for a melee swing) cancels it.
    if (gameObject().activeInHierarchy()) startRoutine(reload());
    return;
  }
  takeOutOfAim();
}

void WeaponAmmunition::takeOutOfAim() {
  if (weaponAiming && weaponAiming->CurrentlyAiming()) {
    weaponAiming->SetCurrentlyAiming(false);
    // The setter stores the flag alone; this call makes the change take effect.
    weaponAiming->UpdateAimingStatus();
  }
}

engine::Routine WeaponAmmunition::reload() {
  reloading = true;
  if (weaponAnimations) weaponAnimations->PlayReloadAnimation();
  if (weaponSounds) weaponSounds->PlayReloadSFX();
  co_await engine::waitSeconds(ReloadAnimationLength());
  reloading = false;
  // Counted after the wait, so a magazine filled meanwhile is respected. With clipSize 30, 12
  // rounds in the gun and 96 in reserve, need is 18 and a chamber adds 1: 31 in the gun, 77 left.
  // From empty, 30 are moved. With a reserve of 10, all 10 go in, giving 22 and 0.
  const std::int32_t need = clipSize - bulletsInClip;
  std::int32_t amount = ammoLeft;
  if (need < ammoLeft) amount = need + (hasChamber && bulletsInClip > 0 ? 1 : 0);
  ammoLeft -= amount;
  bulletsInClip += amount;
  UpdateUI();
}

float WeaponAmmunition::ReloadAnimationLength() const {
  return weaponAnimations ? weaponAnimations->ReloadAnimationLength() : reloadAnimationLength;
}

void WeaponAmmunition::DownedStateChanged(bool downed) {
  if (downed) bulletsInClip = clipSize;
  UpdateUI();
}

std::string WeaponAmmunition::CounterText(std::int32_t inGun, std::int32_t reserve) {
  // Two numbers a glance tells apart: what is in the gun, then the reserve.
  return std::to_string(inGun) + " / " + std::to_string(reserve);
}

void WeaponAmmunition::UpdateUI() {
  if (bulletCount) bulletCount->text = CounterText(bulletsInClip, ammoLeft);
}

void WeaponAmmunition::ApplySettings() {
  if (!bulletCount) return;
  const std::int32_t color = UPlayerPrefs::GetInt(context(), SettingsList::hud_color_key);
  bulletCount->color = List::HudColor(color);
  const std::int32_t size = UPlayerPrefs::GetInt(context(), SettingsList::ammo_count_size_key);
  // A stored size of 60 at 0.0002 units per point gives a height of 0.012.
  bulletCount->characterSize = static_cast<float>(size) * counterUnitsPerPoint;
}

}  // namespace bh
