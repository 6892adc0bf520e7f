#pragma once
// The plain records of the in-match catalogue: display names, point and
// coin prices and the 0..1 ratings the armory draws as bars. The firing
// behaviour in a match comes from each weapon object's own components, not
// from these ratings.
//
// weaponRecord(), sightRecord(), ammoRecord() and perkRecord() give the
// game's fixed entries by item id, for the catalogue to hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bh {

struct Weapon {
  Weapon(std::string name, std::int32_t pointsPrice, std::int32_t creditsPrice, float damage, float rpm,
         float capacity, float spread)
      : name(std::move(name)),
        pointsPrice(pointsPrice),
        creditsPrice(creditsPrice),
        damage(damage),
        rpm(rpm),
        capacity(capacity),
        spread(spread) {}
  std::string name;
  std::int32_t pointsPrice;   // in-match price
  std::int32_t creditsPrice;  // coin price in the armory
  float damage, rpm, capacity, spread;  // display ratings 0..1
};

struct Sight {
  Sight(std::string name, std::int32_t creditsPrice, float zoom)
      : name(std::move(name)), creditsPrice(creditsPrice), zoom(zoom) {}
  std::string name;
  std::int32_t creditsPrice;
  float zoom;  // display rating
};

struct Ammo {
  Ammo(std::string name, std::int32_t pointsPrice) : name(std::move(name)), pointsPrice(pointsPrice) {}
  std::string name;
  std::int32_t pointsPrice;
};

struct Perk {
  Perk(std::string name, std::int32_t pointsPrice) : name(std::move(name)), pointsPrice(pointsPrice) {}
  std::string name;
  std::int32_t pointsPrice;
};

// The fixed entries, in catalogue order, each with its item id.
const std::vector<std::pair<std::string, Weapon>>& weaponRecords();
const std::vector<std::pair<std::string, Sight>>& sightRecords();
const std::vector<std::pair<std::string, Perk>>& perkRecords();
// "AMMO".
const Ammo& ammoRecord();

// The entry of an id (exact, case-sensitive), or none.
std::optional<Weapon> weaponRecord(std::string_view id);
std::optional<Sight> sightRecord(std::string_view id);
std::optional<Perk> perkRecord(std::string_view id);

}  // namespace bh
