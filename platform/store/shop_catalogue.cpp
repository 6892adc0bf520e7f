/*
 * Builds the armory's item list from three constant tables and looks items up by id. standard()
 * flattens weapons, then gun and sight pairs, then camouflages into one vector, all priced in
 * kCoins. With the tables as they stand that is 13 + 11 * 4 + 12 = 69 items.
 */
#include "platform/store/shop_catalogue.h"

#include <algorithm>

namespace bh::store {

namespace {

constexpr std::string_view kCoins = "coins";

struct Weapon {
  std::string_view id, name;
  std::int32_t price;
};

// Armory names and coin prices of the weapons.
constexpr Weapon kWeapons[] = {
    {"WEAPON_PISTOL_01", "Niner", 0},           {"WEAPON_PISTOL_02", "GFS-18", 200},
    {"WEAPON_PISTOL_03", ".44 Magnum Opus", 1200}, {"WEAPON_SMG_01", "MPK-5", 800},
    {"WEAPON_SMG_02", "Quaternion", 1500},      {"WEAPON_SMG_03", "Tacky Ten", 1000},
    {"WEAPON_SMG_04", "Rush B90", 1200},        {"WEAPON_RIFLE_01", "MA14-T", 2000},
    {"WEAPON_RIFLE_02", "GG36 Compact", 1750},  {"WEAPON_RIFLE_03", "Scarred", 2500},
    {"WEAPON_SHOTGUN_01", "Falcon", 800},       {"WEAPON_MELEE_01", "Wrench", 0},
    {"WEAPON_MELEE_02", "Crowbar", 2000},
};

struct Sight {
  std::string_view suffix, name;
  std::int32_t price;
};

// The same sight costs the same on every weapon; having no sight is free and
// always available.
constexpr Sight kSights[] = {
    {"_NONE", "no sight", 0}, {"_IRON", "Iron", 50}, {"_RDS", "Red dot", 200}, {"_ACOG", "ACOG", 350}};

// ownedFromStart is a field of its own because price 0 does not imply it: "camo_standard" is free
// but still has to be purchased.
struct Camo {
  std::string_view id, name;
  std::int32_t price;
  bool ownedFromStart;
};

// Plain colours are cheap, patterns cost about a mid-range gun; the last three
// come with the game.
constexpr Camo kCamos[] = {
    {"camo_standard", "Standard", 0, false},       {"camo_light", "Light", 250, false},
    {"camo_firstsnow", "First Snow", 500, false},  {"camo_orange", "Orange", 400, false},
    {"camo_red", "Red", 400, false},               {"camo_blue", "Blue", 400, false},
    {"camo_stripeyblue", "Stripey Blue", 750, false}, {"camo_honeycomb", "Honeycomb", 1000, false},
    {"camo_pixels", "Pixels", 1000, false},        {"camo_sharp", "Sharp", 0, true},
    {"camo_digital", "Digital", 0, true},          {"camo_fade", "Fade", 0, true},
};

std::string str(std::string_view v) { return std::string(v); }

}  // namespace

ShopCatalogue::ShopCatalogue(std::vector<ShopItem> items) : items_(std::move(items)) {}

ShopCatalogue ShopCatalogue::standard() {
  std::vector<ShopItem> items;
  for (const Weapon& w : kWeapons) {
    // No weapon is owned from the start, so the free ones, "Niner" and "Wrench", also need a
    // purchase at price 0.
    items.push_back({str(w.id), str(w.name), "Icons/Weapons/" + str(w.id), str(kCoins), w.price, false});
  }
  for (const Weapon& w : kWeapons) {
    // Melee weapons are recognised by their id alone; a new one without "MELEE" in its id would be
    // given sights.
    if (w.id.find("MELEE") != std::string_view::npos) continue;
    for (const Sight& s : kSights) {
      // For example WEAPON_SMG_01 with "_RDS" becomes id "WEAPON_SMG_01_RDS", title "MPK-5 Red
      // dot" and price 200. A sight is owned from the start exactly when its price is 0, which
      // holds for "_NONE".
      items.push_back({str(w.id) + str(s.suffix), str(w.name) + " " + str(s.name), "Icons/Sights/" + str(s.suffix),
                       str(kCoins), s.price, s.price == 0});
    }
  }
  for (const Camo& c : kCamos) {
    items.push_back({str(c.id), str(c.name), "Icons/Camos/" + str(c.id), str(kCoins), c.price, c.ownedFromStart});
  }
  return ShopCatalogue(std::move(items));
}

// Linear scan in which the first match wins. The pointer aims into items_, so it must not outlive
// this catalogue's vector.
const ShopItem* ShopCatalogue::find(std::string_view id) const {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const ShopItem& item) { return item.id == id; });
  return it == items_.end() ? nullptr : &*it;
}

}  // namespace bh::store
