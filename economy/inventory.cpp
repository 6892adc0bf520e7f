/*
 * Answers catalogue questions by trying one record table after another until the id matches, and
 * falls back to a fixed value when none does. Door prices are held here, while the other entries
 * come from the weapons library's record functions. ReturnWeapon goes a step further and turns a
 * weapon id into a live object by matching it against the container's slot paths.
 */
#include "economy/inventory.h"

#include "weapons/catalogue_records.h"
#include "weapons/weapon_container.h"

namespace bh {

namespace {

// Immutable: built once, never written.
const std::vector<std::pair<std::string, Obstacle>> kDoors = {
    {"OBSTACLE_DOOR_01", {1200}}, {"OBSTACLE_DOOR_02", {1200}}, {"OBSTACLE_DOOR_03", {2300}},
    {"OBSTACLE_DOOR_04", {3000}}, {"OBSTACLE_DOOR_05", {2300}}, {"OBSTACLE_DOOR_06", {2600}},
    {"OBSTACLE_DOOR_07", {3600}}, {"OBSTACLE_DOOR_08", {1600}}, {"OBSTACLE_DOOR_09", {2300}},
    {"OBSTACLE_DOOR_10", {2300}},
};

constexpr std::string_view kAmmoId = "AMMO";
constexpr std::string_view kWeaponPrefix = "WEAPON_";
constexpr std::string_view kWeaponPathPrefix = "Weapons/";

}  // namespace

const std::vector<std::pair<std::string, Obstacle>>& Inventory::doors() { return kDoors; }

std::string Inventory::ReturnName(std::string_view sku) {
  if (sku == kAmmoId) return ammoRecord().name;
  if (auto w = weaponRecord(sku)) return w->name;
  if (auto s = sightRecord(sku)) return s->name;
  if (auto p = perkRecord(sku)) return p->name;
  return std::string(kNotFoundName);
}

std::int32_t Inventory::ReturnPointsPrice(std::string_view sku) {
  if (sku == kAmmoId) return ammoRecord().pointsPrice;
  if (auto w = weaponRecord(sku)) return w->pointsPrice;
  for (const auto& [id, door] : kDoors)
    if (id == sku) return door.pointsPrice;
  if (auto p = perkRecord(sku)) return p->pointsPrice;
  // The fallback is a very high price and not 0, so an unknown id normally fails the buyer's
  // points check instead of being free.
  return kNotFoundPrice;
}

std::int32_t Inventory::ReturnCreditsPrice(std::string_view sku) {
  if (auto w = weaponRecord(sku)) return w->creditsPrice;
  if (auto s = sightRecord(sku)) return s->creditsPrice;
  return kNotFoundPrice;
}

float Inventory::ReturnStat(std::string_view sku, std::string_view type) {
  if (auto w = weaponRecord(sku)) {
    if (type == "damage") return w->damage;
    if (type == "rpm") return w->rpm;
    if (type == "capacity") return w->capacity;
    if (type == "spread") return w->spread;
    // A weapon asked for an unknown rating ends here and is not tried as a sight.
    return 0.f;
  }
  if (auto s = sightRecord(sku)) return type == "zoom" ? s->zoom : 0.f;
  return 0.f;
}

engine::GameObject* Inventory::ReturnWeapon(engine::GameContext& context, std::string_view sku) {
  // A weapon id names its container slot: "WEAPON_SMG_01" -> "Weapons/SMG_01".
  if (!weaponRecord(sku) || !sku.starts_with(kWeaponPrefix)) return nullptr;
  const std::string_view slotName = sku.substr(kWeaponPrefix.size());
  // The index in WEAPON_PATHS is passed on as the slot number, so the order of that list must
  // match the container's slots.
  for (size_t slot = 0; slot < WeaponContainer::WEAPON_PATHS.size(); ++slot) {
    const std::string_view path = WeaponContainer::WEAPON_PATHS[slot];
    // Cuts the 8 characters of "Weapons/" by length without comparing them, so each path must
    // begin with that prefix; substr throws on a path shorter than 8.
    if (path.substr(kWeaponPathPrefix.size()) == slotName)
      return WeaponContainer::weapon(context, static_cast<int>(slot));
  }
  return nullptr;
}

}  // namespace bh
