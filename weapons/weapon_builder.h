#pragma once
// On the root of every gun: assembles the gun when it is created, painting
// its renderers with the camouflage chosen in the armory and attaching the
// sight chosen there at the node named "SightPos".
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh {

class WeaponBuilder : public engine::Component {
 public:
  std::string weaponName;               // the weapon's item id, e.g. "WEAPON_SMG_01"
  std::int32_t globalWeaponIndex = 0;   // 1-based model number on the remote body
  bool hasSight = false;                // a sight is attached (aiming needs one)
  engine::Transform* sightPos = nullptr;
  engine::Ref<engine::GameObject> sight;
  std::string ironSight, redDotSight, acogSight;  // sight template paths
  bool detatchOnRedDot = false;
  bool detatchOnAcog = false;

  const std::string& WeaponName() const { return weaponName; }

  // Sight index stored under weaponName + "_SIGHT": 1 iron, 2 red dot, 3 ACOG,
  // anything else none.
  static constexpr std::int32_t kIronSight = 1, kRedDotSight = 2, kAcogSight = 3;

  void onCreate() override;

 private:
  void applyCamouflage();
  void attachSight();
};

}  // namespace bh
