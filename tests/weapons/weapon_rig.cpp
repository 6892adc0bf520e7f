/*
 * Builds in code the weapons, effect pool, player rig and target boxes that the weapon tests run
 * on, and gives access to them per client. Templates are registered under the paths the weapon
 * container lists, with each gun's identity derived from its path. Starting the match registers
 * templates and pool on each client and runs one step, but makes no rig: a test adds that itself.
 * The accessors look their object up on each call and dereference it unchecked, so the rig and its
 * weapons must exist first.
 */
#include "tests/weapons/weapon_rig.h"

#include "core/list.h"
#include "platform/audio/audio_source.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "player/player_camera_fov.h"
#include "player/player_camera_recoil.h"
#include "core/local_object_pooler.h"
#include "weapons/melee_controller.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_shoot.h"

namespace bh::test {

namespace {
// Keeps what follows the first slash, so a path ending in /PISTOL_01 gives WEAPON_PISTOL_01.
// Without a slash the whole path is kept, because npos + 1 wraps to 0.
std::string skuOf(std::string_view path) { return "WEAPON_" + std::string(path.substr(path.find('/') + 1)); }

// Counted from 1, so the first entry of the list gives 1 and 0 is left to mean that the sku is not
// listed.
int globalIndexOf(const std::string& sku) {
  for (size_t i = 0; i < List::weaponSKUs.size(); ++i)
    if (List::weaponSKUs[i] == sku) return static_cast<int>(i) + 1;
  return 0;
}

void buildGun(engine::GameObject& root, const std::string& sku) {
  auto& builder = root.addComponent<WeaponBuilder>();
  builder.weaponName = sku;
  builder.globalWeaponIndex = globalIndexOf(sku);
  root.addComponent<TestWeaponAnimations>();
  root.addComponent<TestWeaponAiming>();
  root.addComponent<TestWeaponUpgrades>();
  root.addComponent<TestWeaponEffects>();
  root.addComponent<WeaponAmmunition>();
  auto& shoot = root.addComponent<WeaponShoot>();
  // Without spread the pellets get no random angle, so a test can work out what they will hit.
  shoot.hipfireSpread = 0.f;
  shoot.aimingSpread = 0.f;
  // Bullets meet only these two layers; a target box put on another layer is never hit.
  shoot.bulletMask = physics::layerMask({kWallLayer, kHitboxLayer});
}

void buildMelee(engine::GameObject& root) {
  root.addComponent<audio::AudioSource>();
  auto& melee = root.addComponent<MeleeController>();
  melee.animationLength = kMeleeLength;
  melee.meleeMask = physics::layerMask({kWallLayer, kHitboxLayer});
}
}  // namespace

void addWeaponTemplates(engine::GameContext& context) {
  for (std::string_view path : WeaponContainer::WEAPON_PATHS) {
    const std::string sku = skuOf(path);
    // The gun's lambda holds its own copy of sku, since it is run after this pass of the loop has
    // ended and a reference would dangle. The melee builder needs no sku.
    if (List::isMelee(sku))
      context.templates().add(std::string(path), [](engine::GameObject& root) { buildMelee(root); });
    else
      context.templates().add(std::string(path), [sku](engine::GameObject& root) { buildGun(root, sku); });
  }
  // Bare objects are enough for the pool, as the tests only count which of them are active.
  context.templates().add("Test/BulletHole", [](engine::GameObject&) {});
  context.templates().add("Test/HitEffect", [](engine::GameObject&) {});
}

void addObjectPool(engine::GameContext& context) {
  // Held until the function returns, so the pool wakes with both template names already set.
  auto deferred = context.deferActivation();
  auto& pool = context.createObject("LocalObjectPooler").addComponent<LocalObjectPooler>();
  pool.bulletHole = "Test/BulletHole";
  pool.hitEffect = "Test/HitEffect";
}

engine::GameObject& addRig(engine::GameContext& context, engine::Vec3 feet) {
  // Activation waits until the tags, the camera and the controller are all in place, so no
  // component wakes in a half-built rig.
  auto deferred = context.deferActivation();
  engine::GameObject& rig = context.createObject("LocalPlayer");
  rig.setTag("LocalPlayer");
  rig.transform().setPosition(feet);
  engine::GameObject& camera = context.createObject("PlayerCamera", &rig.transform());
  camera.setTag("PlayerCamera");
  camera.transform().setLocalPosition({0, kEyeHeight, 0});
  camera.addComponent<render::Camera>();
  camera.addComponent<PlayerCameraRecoil>();
  camera.addComponent<PlayerCameraFOV>();
  rig.addComponent<WeaponController>();
  return rig;
}

// The center is local to the parent when there is one and in world space otherwise.
engine::GameObject& addBox(engine::GameContext& context, const std::string& tag, int layer, engine::Vec3 center,
                           engine::Vec3 size, engine::Transform* parent) {
  engine::GameObject& box = context.createObject(tag, parent);
  box.setTag(tag);
  box.setLayer(layer);
  if (parent)
    box.transform().setLocalPosition(center);
  else
    box.transform().setPosition(center);
  box.addComponent<physics::BoxCollider>().setSize(size);
  return box;
}

// Without a pool, or before its lists are filled, the count is 0. Beyond that, type is used as an
// index unchecked and must name an existing list; destroyed or inactive entries are skipped.
int activePooled(engine::GameContext& context, int type) {
  LocalObjectPooler* pool = LocalObjectPooler::singleton(context);
  if (!pool || pool->pooledObjectsList.empty()) return 0;
  int n = 0;
  for (const auto& o : *pool->pooledObjectsList[static_cast<size_t>(type)])
    if (o && o->activeInHierarchy()) ++n;
  return n;
}

void WeaponMatch::startWeapons(int count) {
  // The match must start first, because the clients being filled below exist only from then on.
  start(count);
  for (int i = 0; i < clients(); ++i) {
    addWeaponTemplates(client(i));
    addObjectPool(client(i));
  }
  step(1);
}

WeaponController& WeaponMatch::rig(int i) {
  return *client(i).scenes().findWithTag("LocalPlayer")->getComponent<WeaponController>();
}

engine::GameObject& WeaponMatch::slot(int i, int s) { return *WeaponContainer::weapon(client(i), s); }
// For gun slots only: the melee templates carry neither ammunition nor a shoot component, so ammo
// and gun would dereference null there.
WeaponAmmunition& WeaponMatch::ammo(int i, int s) { return *slot(i, s).getComponent<WeaponAmmunition>(); }
WeaponShoot& WeaponMatch::gun(int i, int s) { return *slot(i, s).getComponent<WeaponShoot>(); }
Inputs::Shared& WeaponMatch::inputs(int i) { return Inputs::shared(client(i)); }

engine::GameObject& WeaponMatch::hitbox(int i, int view, const std::string& tag, engine::Vec3 localCenter,
                                        engine::Vec3 size) {
  // Placed in world axes from the robot's feet, whichever way it faces.
  engine::Transform& robot = copy(i, view)->transform();
  engine::GameObject& box = addBox(client(i), tag, kHitboxLayer, {0, 0, 0}, size, &robot);
  // The offset is added without turning it: a robot at (2, 0, 5) with an offset of (0, 1.5, 0)
  // gets its box at (2, 1.5, 5) at any heading. As a child, the box moves and turns with the robot
  // from then on.
  box.transform().setPosition(robot.position() + localCenter);
  box.transform().setRotation(engine::identityRotation());
  return box;
}

}  // namespace bh::test
