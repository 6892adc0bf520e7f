/*
 * Ties the class and field names used in weapon data to the C++ components and their members, so
 * that guns, decals and the player camera can be built from JSON. registerWeaponsComponents is the
 * way in: it registers the controller, then passes the same registry to one function per group.
 * Plain members go through field, while layer masks and two of Decal's lists need a setter that
 * converts the JSON itself. The strings are the contract with the data: a member can be renamed
 * freely, but changing its string breaks data that uses the old one.
 */
#include "weapons/register.h"

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "content/platform/data_values.h"
#include "content/platform/render_assets.h"
#include "platform/audio/audio_source.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "player/player_camera_fov.h"
#include "player/player_camera_recoil.h"
#include "player/player_camera_ui.h"
#include "weapons/decal.h"
#include "weapons/melee_controller.h"
#include "weapons/network_weapon.h"
#include "weapons/register_presentation.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_arms.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_shoot.h"
#include "weapons/weapon_upgrades.h"

namespace bh {

namespace {

using content::ComponentRegistry;
using content::FieldContext;
using content::Json;

// Registers a layer mask member, which goes through readLayerMask instead of the plain field path.
// The builder is taken by non-const reference, so callers keep it in a named variable rather than
// chaining from a temporary. The setter captures the member pointer by value because it runs
// later, when this call's arguments are gone.
template <class T>
void maskField(ComponentRegistry::TypeBuilder<T>& b, const char* name, physics::LayerMask T::*member) {
  b.setter(name, [member](T& c, const Json& v, FieldContext& ctx) { content::readLayerMask(v, c.*member, ctx); });
}

// Exposes the tunable values of guns and melee weapons. State that the components work out for
// themselves stays out, for example WeaponBuilder's hasSight and sightPos, which attachSight sets.
void registerGuns(ComponentRegistry& registry) {
  registry.type<WeaponArms>("WeaponArms");
  registry.type<WeaponBuilder>("WeaponBuilder")
      .field("weaponName", &WeaponBuilder::weaponName)
      .field("globalWeaponIndex", &WeaponBuilder::globalWeaponIndex)
      .field("ironSight", &WeaponBuilder::ironSight)
      .field("redDotSight", &WeaponBuilder::redDotSight)
      .field("acogSight", &WeaponBuilder::acogSight)
      .field("detatchOnRedDot", &WeaponBuilder::detatchOnRedDot)
      .field("detatchOnAcog", &WeaponBuilder::detatchOnAcog);

  // The builder is held in a variable because maskField needs it again after the chain of plain
  // fields.
  auto shoot = registry.type<WeaponShoot>("WeaponShoot");
  shoot.field("bulletsPerShot", &WeaponShoot::bulletsPerShot)
      .field("bulletDamage", &WeaponShoot::bulletDamage)
      .field("headshotMultiplier", &WeaponShoot::headshotMultiplier)
      .field("damageDropOffPerHit", &WeaponShoot::damageDropOffPerHit)
      .field("recoilMultiplier", &WeaponShoot::recoilMultiplier)
      .field("hipfireSpread", &WeaponShoot::hipfireSpread)
      .field("aimingSpread", &WeaponShoot::aimingSpread)
      .field("rateoffFire", &WeaponShoot::rateoffFire)
      .field("firingMode", &WeaponShoot::firingMode)
      .field("raycastDistance", &WeaponShoot::raycastDistance);
  maskField(shoot, "bulletMask", &WeaponShoot::bulletMask);

  // Only limits and timings come from data. ammoLeft, bulletsInClip and maxBulletsInGun are
  // missing on purpose: AssignCorrectValues derives them from maxAmmo, clipSize and hasChamber on
  // creation and would overwrite loaded values.
  registry.type<WeaponAmmunition>("WeaponAmmunition")
      .field("bulletCount", &WeaponAmmunition::bulletCount)
      .field("maxAmmo", &WeaponAmmunition::maxAmmo)
      .field("clipSize", &WeaponAmmunition::clipSize)
      .field("hasChamber", &WeaponAmmunition::hasChamber)
      .field("counterUnitsPerPoint", &WeaponAmmunition::counterUnitsPerPoint)
      .field("reloadAnimationLength", &WeaponAmmunition::reloadAnimationLength)
      .field("reloadAnimationSpeed", &WeaponAmmunition::reloadAnimationSpeed);

  // The upgrade values are factors, not amounts to add: WeaponController raises the product of
  // damageUpgrade and rateOffFireUpgrade to the top level, so 1 means no gain.
  registry.type<WeaponUpgrades>("WeaponUpgrades")
      .field("currentUpgradeLevel", &WeaponUpgrades::currentUpgradeLevel)
      .field("reloadSpeedUpgrade", &WeaponUpgrades::reloadSpeedUpgrade)
      .field("damageUpgrade", &WeaponUpgrades::damageUpgrade)
      .field("maxAmmoUpgrade", &WeaponUpgrades::maxAmmoUpgrade)
      .field("clipSizeUpgrade", &WeaponUpgrades::clipSizeUpgrade)
      .field("rateOffFireUpgrade", &WeaponUpgrades::rateOffFireUpgrade);

  auto melee = registry.type<MeleeController>("MeleeController");
  melee.field("recoilMultiplier", &MeleeController::recoilMultiplier)
      .field("anim", &MeleeController::anim)
      .field("attackAnims", &MeleeController::attackAnims)
      .field("animationLength", &MeleeController::animationLength)
      .field("attackDamage", &MeleeController::attackDamage)
      .field("headshotMultiplier", &MeleeController::headshotMultiplier)
      .field("dmgDropOff", &MeleeController::dmgDropOff)
      .field("hitAmount", &MeleeController::hitAmount)
      .field("raycastDist", &MeleeController::raycastDist)
      .field("spherecastRadius", &MeleeController::spherecastRadius);
  maskField(melee, "meleeMask", &MeleeController::meleeMask);

  // No fields: its sound source and particle system are found on creation.
  registry.type<NetworkWeapon>("NetworkWeapon");
}

// Decal mixes plain fields with two list setters, which treat bad entries differently:
// raycastOrigins keeps a slot for each entry, graphics keeps just the textures that load.
void registerEffects(ComponentRegistry& registry) {
  auto decal = registry.type<Decal>("Decal");
  decal.setter("raycastOrigins", [](Decal& d, const Json& v, FieldContext& ctx) {
    if (!content::expectArray(v, ctx)) return;
    // The list gets its full size, all null, before any entry is read. Entry i therefore lands in
    // slot i, and no slot moves while readField holds a reference to it. Three entries give three
    // slots, and one that readField leaves unset stays null.
    d.raycastOrigins.assign(v.size(), nullptr);
    for (size_t i = 0; i < v.size(); ++i) content::readField(v[i], d.raycastOrigins[i], ctx);
  });
  decal.field("raycastDistance", &Decal::raycastDistance)
      .field("useRandomRotation", &Decal::useRandomRotation)
      .field("minRandomRotation", &Decal::minRandomRotation)
      .field("maxRandomRotation", &Decal::maxRandomRotation)
      .field("useRandomScale", &Decal::useRandomScale)
      .field("minRandomScale", &Decal::minRandomScale)
      .field("maxRandomScale", &Decal::maxRandomScale)
      .field("useDifferentGraphics", &Decal::useDifferentGraphics)
      .field("minDisableTime", &Decal::minDisableTime)
      .field("maxDisableTime", &Decal::maxDisableTime)
      .field("colorFadeMultiplier", &Decal::colorFadeMultiplier);
  maskField(decal, "environmentMask", &Decal::environmentMask);
  // Replaces the texture list. Data that is not an array returns before the clear, so the previous
  // list survives.
  decal.setter("graphics", [](Decal& d, const Json& v, FieldContext& ctx) {
    if (!content::expectArray(v, ctx)) return;
    d.graphics.clear();
    // A texture that does not load is left out, so positions can shift: three entries with a
    // failing second one give two textures, the third entry at index 1.
    for (const Json& g : v)
      if (auto texture = content::readTexture(d.context(), g, ctx)) d.graphics.push_back(texture);
  });
}

// Camera parts share this registry because the player rig is built from data too. The recoil
// amounts come as a minimum and a maximum for each of the three axes.
void registerCamera(ComponentRegistry& registry) {
  registry.type<PlayerCameraFOV>("PlayerCameraFOV")
      .field("worldUICam", &PlayerCameraFOV::worldUICam)
      .field("smooth", &PlayerCameraFOV::smooth);
  registry.type<PlayerCameraRecoil>("PlayerCameraRecoil")
      .field("baseMinRecoilAmountX", &PlayerCameraRecoil::baseMinRecoilAmountX)
      .field("baseMaxRecoilAmountX", &PlayerCameraRecoil::baseMaxRecoilAmountX)
      .field("baseMinRecoilAmountY", &PlayerCameraRecoil::baseMinRecoilAmountY)
      .field("baseMaxRecoilAmountY", &PlayerCameraRecoil::baseMaxRecoilAmountY)
      .field("baseMinRecoilAmountZ", &PlayerCameraRecoil::baseMinRecoilAmountZ)
      .field("baseMaxRecoilAmountZ", &PlayerCameraRecoil::baseMaxRecoilAmountZ)
      .field("recoilRecoverTime", &PlayerCameraRecoil::recoilRecoverTime);
  registry.type<PlayerCameraUI>("PlayerCameraUI");
}

}  // namespace

void registerWeaponsComponents(ComponentRegistry& registry) {
  registry.type<WeaponController>("WeaponController")
      .field("normalCarryAmount", &WeaponController::normalCarryAmount)
      .field("upgradedCarryAmount", &WeaponController::upgradedCarryAmount);
  registerGuns(registry);
  registerWeaponPresentationComponents(registry);
  registerEffects(registry);
  registerCamera(registry);
}

}  // namespace bh
