#pragma once
// The local player's weapons in a match: every client gets the thirteen
// weapon templates built in code (real shooting, ammunition, builder and
// melee components, with stand-ins for the parts that play animations and
// aim, whose lengths are fixed here), a pool of bullet holes and sparks, and
// a first-person rig (tag "LocalPlayer") with the player camera.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/context.h"
#include "tests/robots/robot_match.h"
#include "settings/inputs.h"
#include "weapons/weapon_parts.h"

namespace bh {
class WeaponController;
class WeaponAmmunition;
class WeaponShoot;
}  // namespace bh

namespace bh::test {

inline constexpr int kHitboxLayer = 20;
inline constexpr float kEquipLength = 0.3f;
inline constexpr float kUnequipLength = 0.2f;
inline constexpr float kReloadLength = 1.0f;
inline constexpr float kMeleeLength = 0.6f;
inline constexpr float kEyeHeight = 1.5f;

// Fixed-length clips of a gun, counting what was played.
class TestWeaponAnimations : public engine::Component, public WeaponAnimationsPart {
 public:
  float EquipAnimationLength() const override { return kEquipLength; }
  float UnequipAnimationLength() const override { return kUnequipLength; }
  float ReloadAnimationLength() const override { return kReloadLength; }
  void PlayEquipAnim() override { ++equips; }
  void PlayUnequipAnim() override { ++unequips; }
  void PlayReloadAnimation() override { ++reloads; }
  void PlayShootAnim() override { ++shots; }
  int equips = 0, unequips = 0, reloads = 0, shots = 0;
};

class TestWeaponAiming : public engine::Component, public WeaponAimingPart {
 public:
  bool CurrentlyAiming() const override { return aiming; }
  void SetCurrentlyAiming(bool a) override { aiming = a; }
  void UpdateAimingStatus() override {}
  bool aiming = false;
};

class TestWeaponUpgrades : public engine::Component, public WeaponUpgradesPart {
 public:
  void ResetUpgrades() override { ++resets; }
  int resets = 0;
};

// Sees every pellet that hit something.
class TestWeaponEffects : public engine::Component, public WeaponEffectsPart {
 public:
  void WeaponFired() override { ++fired; }
  void BulletHit(const std::vector<physics::RaycastHit>& hits) override {
    ++pelletsHit;
    if (onBulletHit) onBulletHit(hits);
  }
  int fired = 0, pelletsHit = 0;
  std::function<void(const std::vector<physics::RaycastHit>&)> onBulletHit;
};

// Templates of the thirteen weapons, the effect pool's bullet hole and spark.
void addWeaponTemplates(engine::GameContext& context);
// The effect pool of the scene.
void addObjectPool(engine::GameContext& context);
// The rig standing at `feet`, looking along +z; its camera at eye height.
engine::GameObject& addRig(engine::GameContext& context, engine::Vec3 feet = {0, 0, 0});
// A static box with a tag, on a layer.
engine::GameObject& addBox(engine::GameContext& context, const std::string& tag, int layer, engine::Vec3 center,
                           engine::Vec3 size, engine::Transform* parent = nullptr);
// Active bullet holes / sparks from the pool.
int activePooled(engine::GameContext& context, int type);

class WeaponMatch : public RobotMatch {
 protected:
  // Starts the match; every client gets the weapon templates and the pool.
  void startWeapons(int clients);
  WeaponController& rig(int i);
  engine::GameObject& slot(int i, int s);
  WeaponAmmunition& ammo(int i, int s);
  WeaponShoot& gun(int i, int s);
  Inputs::Shared& inputs(int i);
  // Hit boxes on the copy of robot `view` on client i: children tagged as given.
  engine::GameObject& hitbox(int i, int view, const std::string& tag, engine::Vec3 localCenter, engine::Vec3 size);
  void runSeconds(double s) { runFor(s); }
};

}  // namespace bh::test
