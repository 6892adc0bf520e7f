#pragma once
// The fixed in-match catalogue: names, point and coin prices and the 0..1
// armory ratings of the thirteen weapons, four sights, ten doors, five perks
// and the ammunition refill, looked up by item id (exact, case-sensitive).
// The weapon, sight, ammo and perk entries are the weapons library's
// records; the doors' are here. Nothing changes them after start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bh::engine {
class GameContext;
class GameObject;
}  // namespace bh::engine

namespace bh {

// A door's entry: doors have a point price and no display name.
struct Obstacle {
  std::int32_t pointsPrice;
};

class Inventory {
 public:
  static constexpr std::int32_t kNotFoundPrice = 9999999;
  static constexpr std::string_view kNotFoundName = "UNIDENTIFIED";

  // "OBSTACLE_DOOR_01" .. "OBSTACLE_DOOR_10" with their prices, in order.
  static const std::vector<std::pair<std::string, Obstacle>>& doors();

  // Weapons, sights, perks and "AMMO"; "UNIDENTIFIED" otherwise (doors too).
  static std::string ReturnName(std::string_view sku);
  // Weapons, doors, perks and "AMMO"; 9999999 otherwise (sights too).
  static std::int32_t ReturnPointsPrice(std::string_view sku);
  // Weapons and sights; 9999999 otherwise.
  static std::int32_t ReturnCreditsPrice(std::string_view sku);
  // "damage", "rpm", "capacity", "spread" of a weapon, "zoom" of a sight;
  // 0 for any other pair.
  static float ReturnStat(std::string_view sku, std::string_view type);
  // The local player's weapon object of a weapon id (the weapon container's
  // slot), or null for any other id or while the container is empty.
  static engine::GameObject* ReturnWeapon(engine::GameContext& context, std::string_view sku);
};

}  // namespace bh
