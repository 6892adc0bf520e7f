#pragma once
// The thirteen weapon objects of the local player, one per slot, made from
// fixed resource paths, hung under the player camera and kept inactive
// until the weapon controller carries and equips them.
#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class WeaponContainer {
 public:
  static constexpr std::array<std::string_view, 13> WEAPON_PATHS = {
      "Weapons/MELEE_01", "Weapons/MELEE_02", "Weapons/PISTOL_01", "Weapons/PISTOL_02", "Weapons/PISTOL_03",
      "Weapons/SMG_01",   "Weapons/SMG_02",   "Weapons/SMG_03",    "Weapons/SMG_04",    "Weapons/RIFLE_01",
      "Weapons/RIFLE_02", "Weapons/RIFLE_03", "Weapons/SHOTGUN_01",
  };
  enum Slot { kMelee01, kMelee02, kPistol01, kPistol02, kPistol03, kSmg01, kSmg02, kSmg03, kSmg04,
              kRifle01, kRifle02, kRifle03, kShotgun01 };

  struct Shared {
    std::vector<engine::Ref<engine::GameObject>> WEAPONS;  // by slot
    engine::Ref<engine::GameObject> MELEE_01, MELEE_02, PISTOL_01, PISTOL_02, PISTOL_03, SMG_01, SMG_02, SMG_03,
        SMG_04, RIFLE_01, RIFLE_02, RIFLE_03, SHOTGUN_01;
  };
  static Shared& shared(engine::GameContext& context);

  // Creates the thirteen objects under the object tagged "PlayerCamera"
  // (at its origin, unrotated) and deactivates them. A path with no
  // template leaves its slot empty.
  static void InstanitateWeapons(engine::GameContext& context);
  // The object of a slot, or null.
  static engine::GameObject* weapon(engine::GameContext& context, int slot);
};

}  // namespace bh
