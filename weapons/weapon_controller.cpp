/*
 * Carries the local player's guns and melee weapon and decides which object is active. Switching,
 * melee swings and the upgrade pose are routines that wait for animation lengths, and flags here
 * and in Inputs keep them from overlapping. switchWeapon handles cycling, buying and losing a gun
 * alike, ending in equip, which caches the parts of the new gun. Weapons are activated and
 * deactivated, not created or destroyed, after onStart.
 */
#include "weapons/weapon_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/context.h"
#include "player/network_character.h"
#include "player/player_health.h"
#include "robots/robot_damage_budget.h"
#include "settings/inputs.h"
#include "weapons/melee_controller.h"
#include "weapons/purchase_events.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_parts.h"
#include "weapons/weapon_shoot.h"
#include "weapons/weapon_upgrades.h"

namespace bh {

void WeaponController::onCreate() { nCharacter = getComponentInParent<NetworkCharacter>(true); }

void WeaponController::onEnable() {
  downedSub_ = PlayerHealth::shared(context()).onDownedStateChanged.subscribe([this](bool downed) { PlayerDowned(downed); });
  // Max ammo bought by anyone in the room (the purchase controller's event).
  ammoSub_ = PurchaseEvents::of(context()).onAmmoBought.subscribe([this] { BoughtAmmo(); });
}

// The callbacks capture this component, so they must not outlive its active time.
void WeaponController::onDisable() {
  downedSub_.reset();
  ammoSub_.reset();
}

void WeaponController::onStart() {
  // A second try, for when no character was found above this object on creation.
  if (!nCharacter) nCharacter = getComponentInParent<NetworkCharacter>(true);
  // Set before the first gun is added, since switchWeapon compares the list with it. The weapon
  // objects likewise have to exist before they are published or picked below.
  carryAmount = normalCarryAmount;
  WeaponContainer::InstanitateWeapons(context());
  const auto& weapons = WeaponContainer::shared(context());
  publishStrongestWeapon();
  if (engine::GameObject* pistol = weapons.PISTOL_01.get()) AddNewWeapon(pistol);
  if (engine::GameObject* wrench = weapons.MELEE_01.get()) AddNewMeleeWeapon(wrench);
}

// The most damage a second any weapon of the game deals at its top upgrade
// level: the bound on what another client may report against robots.
void WeaponController::publishStrongestWeapon() {
  constexpr int kTopLevel = 5;
  for (const auto& ref : WeaponContainer::shared(context()).WEAPONS) {
    engine::GameObject* weapon = ref.get();
    if (!weapon) continue;
    // For a gun with 1 bullet of 20 damage, a headshot factor of 2 and 600 shots a minute this is
    // 400 a second. Upgrade factors of 1.2 and 1.1 multiply it by 1.32 to the fifth, about 4,
    // giving roughly 1600. The lower limits keep a zero bullet count or a small headshot factor
    // from shrinking the bound, and a zero melee length from dividing by zero.
    float perSecond = 0.f;
    if (auto* shoot = weapon->getComponent<WeaponShoot>()) {
      float level = 1.f;
      if (auto* upgrades = weapon->getComponent<WeaponUpgrades>())
        level = std::pow(upgrades->damageUpgrade * upgrades->rateOffFireUpgrade, static_cast<float>(kTopLevel));
      perSecond = static_cast<float>(std::max(shoot->bulletsPerShot, 1)) * shoot->bulletDamage *
                  std::max(shoot->headshotMultiplier, 1.f) * shoot->rateoffFire / 60.f * level;
    } else if (auto* melee = weapon->getComponent<MeleeController>()) {
      perSecond = melee->attackDamage * std::max(melee->headshotMultiplier, 1.f) / std::max(melee->AnimationLength(), 0.1f);
    }
    RobotDamageBudget::PublishWeapon(context(), perSecond);
  }
}

void WeaponController::onUpdate() {
  Inputs::Shared& in = Inputs::shared(context());
  if (in.meleeState && !meleeing) startRoutine(melee());
  // A press during a swing is not consumed here and waits until the swing is over.
  if (in.trySwitchWeapon && !meleeing) {
    in.trySwitchWeapon = false;
    if (in.buyingUpgrade || in.localPlayerDowned) return;
    startRoutine(switchWeapon({}));
  }
  // The member flag makes this fire once per purchase: the input flag stays set for many frames,
  // and upgradePose clears the member when it ends.
  if (in.buyingUpgrade && !buyingUpgrade) {
    buyingUpgrade = true;
    startRoutine(upgradePose());
  }
}

void WeaponController::AddNewWeapon(engine::GameObject* weaponToAdd) {
  if (weaponToAdd) startRoutine(switchWeapon(engine::makeRef(weaponToAdd)));
}

void WeaponController::AddNewMeleeWeapon(engine::GameObject* meleeWeaponToAdd) {
  if (!meleeWeaponToAdd) return;
  if (engine::GameObject* old = activeMeleeWeapon.get(); old && old != meleeWeaponToAdd) old->setActive(false);
  activeMeleeWeapon = engine::makeRef(meleeWeaponToAdd);
  // Cached before the swing starts, because melee() takes its waiting time from this controller.
  // The swing also shows the new weapon to the player.
  activeMeleeController = meleeWeaponToAdd->getComponent<MeleeController>();
  startRoutine(melee());
}

// Changes the limit alone; guns already carried stay until switchWeapon or PlayerDowned removes
// them.
void WeaponController::ChangeCarryAmount(bool addAmount) {
  carryAmount = addAmount ? upgradedCarryAmount : normalCarryAmount;
}

void WeaponController::BoughtAmmo() {
  // Marks all carried guns, though just the one in hand is filled now. The others are filled when
  // switchWeapon next equips them.
  weaponsToRecieveAmmo = availableWeapons;
  GiveAmmoToActiveWeapon();
}

void WeaponController::GiveAmmoToActiveWeapon() {
  engine::GameObject* gun = activeWeapon.get();
  if (!gun) return;
  if (auto* ammo = gun->getComponent<WeaponAmmunition>()) {
    // Fills the reserve and leaves the magazine: 12 / 40 becomes 12 / 300 with maxAmmo 300.
    ammo->ammoLeft = ammo->maxAmmo;
    ammo->UpdateUI();
  }
  removeFrom(weaponsToRecieveAmmo, gun);
}

void WeaponController::PlayerDowned(bool /*downed*/) {
  carryAmount = normalCarryAmount;
  // With limits of 2 and 3, a player with three guns loses the one in hand, while a player with
  // two keeps both.
  if (static_cast<std::int32_t>(availableWeapons.size()) < upgradedCarryAmount) return;
  engine::GameObject* gun = activeWeapon.get();
  // The object stays in the container and can be bought again, so its upgrades are reset before it
  // is let go.
  if (gun && activeWeaponUpgrades) activeWeaponUpgrades->ResetUpgrades();
  removeFrom(availableWeapons, gun);
  startRoutine(switchWeapon({}));
}

// Takes the reference by value, since the routine outlives its caller. An empty one means moving
// to the next carried gun.
engine::Routine WeaponController::switchWeapon(engine::Ref<engine::GameObject> newWeapon) {
  // The waits below span frames, and a second run would change the active gun and the index under
  // the first.
  if (changingWeapons) co_return;
  Inputs::Shared& in = Inputs::shared(context());
  changingWeapons = true;
  in.switchingWeapons = true;
  in.tryAiming = false;

  if (!availableWeapons.empty() && activeWeapon) {
    if (activeWeaponAnimation) activeWeaponAnimation->PlayUnequipAnim();
    if (activeWeaponCrosshair) activeWeaponCrosshair->ChangeWeapon();
    aimOff();
    co_await engine::waitSeconds(unequipLength());
  }

  // Read after the wait, so a gun that vanished meanwhile counts as none and the switch just
  // cycles.
  const bool bought = static_cast<bool>(newWeapon);
  if (bought) availableWeapons.push_back(newWeapon);
  // Over the limit: the gun in hand is dropped for the new one.
  if (static_cast<std::int32_t>(availableWeapons.size()) >= carryAmount + 1 && activeWeapon) {
    engine::GameObject* dropped = activeWeapon.get();
    removeFrom(availableWeapons, dropped);
    dropped->setActive(false);
  }
  // Drops references whose objects are gone, so that the index below lands on a live gun.
  availableWeapons.erase(std::remove_if(availableWeapons.begin(), availableWeapons.end(),
                                        [](const engine::Ref<engine::GameObject>& g) { return !g; }),
                         availableWeapons.end());
  if (availableWeapons.empty()) {
    changingWeapons = false;
    in.switchingWeapons = false;
    co_return;
  }

  const auto count = static_cast<std::int32_t>(availableWeapons.size());
  // A bought gun is looked up by position, as removals may have shifted it. Otherwise the index
  // steps on and wraps: with three guns 0, 1, 2, then 0. The comparison also pulls back an index
  // left too high by a removal.
  if (bought && carries(availableWeapons, *newWeapon))
    activeWeaponIndex = static_cast<std::int32_t>(
        std::find(availableWeapons.begin(), availableWeapons.end(), newWeapon) - availableWeapons.begin());
  else
    activeWeaponIndex = activeWeaponIndex >= count - 1 ? 0 : activeWeaponIndex + 1;

  engine::GameObject& next = *availableWeapons[static_cast<size_t>(activeWeaponIndex)];
  // Must come before equip: with a single gun both are the same object, and the reverse order
  // would leave it hidden.
  if (engine::GameObject* previous = activeWeapon.get()) previous->setActive(false);
  equip(next);

  if (nCharacter)
    if (auto* builder = next.getComponent<WeaponBuilder>()) nCharacter->LPlayerChangedWeapon(builder->globalWeaponIndex);
  if (carries(weaponsToRecieveAmmo, next)) GiveAmmoToActiveWeapon();
  if (bought && activeWeaponAmmunition) activeWeaponAmmunition->AssignCorrectValues();

  // The switch counts as running until the equip clip ends, which holds back reloads and melee
  // until then.
  co_await engine::waitSeconds(equipLength());
  changingWeapons = false;
  in.switchingWeapons = false;
}

// One swing: gun away, melee weapon shown for its animation, gun back. The gun's clips run at
// double speed while meleeing, so the flags are set before the unequip clip and its waits are
// halved.
engine::Routine WeaponController::melee() {
  Inputs::Shared& in = Inputs::shared(context());
  if (in.switchingWeapons) co_return;
  aimOff();
  meleeing = true;
  in.meleeing = true;
  if (activeWeapon && activeWeaponAnimation) activeWeaponAnimation->PlayUnequipAnim();
  co_await engine::waitSeconds(unequipLength() * 0.5f);

  if (engine::GameObject* gun = activeWeapon.get()) gun->setActive(false);
  if (engine::GameObject* club = activeMeleeWeapon.get()) club->setActive(true);
  co_await engine::waitSeconds(activeMeleeController ? activeMeleeController->AnimationLength() : 0.f);

  if (engine::GameObject* club = activeMeleeWeapon.get()) club->setActive(false);
  // With the input still held the gun stays hidden, and clearing the flags below lets onUpdate
  // start the next swing.
  if (!in.meleeState) {
    // The attack ended with the input released: the gun comes back.
    if (engine::GameObject* gun = activeWeapon.get()) gun->setActive(true);
    co_await engine::waitSeconds(equipLength() * 0.5f);
  }
  meleeing = false;
  in.meleeing = false;
  co_await engine::nextFrame();
}

// Lowers the gun for as long as an upgrade is being bought, then raises whichever gun is in hand
// by then.
engine::Routine WeaponController::upgradePose() {
  if (activeWeapon && activeWeaponAnimation) activeWeaponAnimation->PlayUnequipAnim();
  aimOff();
  co_await engine::waitSeconds(unequipLength());
  engine::GameContext& ctx = context();
  co_await engine::waitWhile([&ctx] { return Inputs::shared(ctx).buyingUpgrade; });
  buyingUpgrade = false;
  if (activeWeapon && activeWeaponAnimation) activeWeaponAnimation->PlayEquipAnim();
}

// The cached parts belong to this gun and may be null, so other methods test activeWeapon and the
// part before use. They are set before activation, so code that runs on enable already finds the
// new gun.
void WeaponController::equip(engine::GameObject& gun) {
  activeWeapon = engine::makeRef(gun);
  activeWeaponAnimation = gun.getComponent<WeaponAnimationsPart>();
  activeWeaponAiming = gun.getComponent<WeaponAimingPart>();
  activeWeaponAmmunition = gun.getComponent<WeaponAmmunition>();
  activeWeaponCrosshair = gun.getComponent<WeaponCrosshairPart>();
  activeWeaponUpgrades = gun.getComponent<WeaponUpgradesPart>();
  gun.setActive(true);
}

void WeaponController::aimOff() {
  if (activeWeapon && activeWeaponAiming && activeWeaponAiming->CurrentlyAiming()) activeWeaponAiming->SwitchAimingStatus();
}

bool WeaponController::carries(const std::vector<engine::Ref<engine::GameObject>>& list,
                               const engine::GameObject& gun) const {
  return std::any_of(list.begin(), list.end(), [&](const engine::Ref<engine::GameObject>& g) { return g.get() == &gun; });
}

void WeaponController::removeFrom(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* gun) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [gun](const engine::Ref<engine::GameObject>& g) { return g.get() == gun; }),
             list.end());
}

// Zero without a gun or an animation part, so the routines go on without a real wait.
float WeaponController::unequipLength() const {
  return activeWeapon && activeWeaponAnimation ? activeWeaponAnimation->UnequipAnimationLength() : 0.f;
}

float WeaponController::equipLength() const {
  return activeWeapon && activeWeaponAnimation ? activeWeaponAnimation->EquipAnimationLength() : 0.f;
}

}  // namespace bh
