/*
 * Holds the match catalogue as constant tables and answers lookups by item id. Each table is a
 * vector of id and record pairs, so a caller walking it sees the entries in the order written
 * here, while the single-item functions share one linear search. Ammunition is a lone record
 * without a search. The tables are built during static initialisation, so constructors of global
 * objects in other source files must not count on them being ready.
 */
#include "weapons/catalogue_records.h"

namespace bh {

namespace {
// Immutable tables: built once, never written, so they are constants.
const std::vector<std::pair<std::string, Weapon>> kWeapons = {
    {"WEAPON_MELEE_01", Weapon("Wrench", 0, 0, 0.11f, 0.f, 0.f, 0.f)},
    {"WEAPON_MELEE_02", Weapon("Crowbar", 4500, 2000, 0.9f, 0.f, 0.f, 0.f)},
    {"WEAPON_PISTOL_01", Weapon("Niner", 0, 300, 0.09f, 0.135f, 0.162f, 0.3f)},
    {"WEAPON_PISTOL_02", Weapon("GFS-18", 500, 200, 0.18f, 0.135f, 0.27f, 0.3f)},
    {"WEAPON_PISTOL_03", Weapon(".44 Magnum Opus", 3500, 1200, 0.9f, 0.09f, 0.135f, 0.5f)},
    {"WEAPON_SMG_01", Weapon("MPK-5", 1850, 800, 0.24f, 0.72f, 0.54f, 0.3f)},
    {"WEAPON_SMG_02", Weapon("Quaternion", 3500, 1500, 0.27f, 0.9f, 0.675f, 0.3f)},
    {"WEAPON_SMG_03", Weapon("Tacky Ten", 3000, 1000, 0.36f, 0.36f, 0.36f, 0.7f)},
    {"WEAPON_SMG_04", Weapon("Rush B90", 2000, 1200, 0.21f, 0.81f, 0.9f, 0.4f)},
    {"WEAPON_RIFLE_01", Weapon("MA14-T", 3750, 2000, 0.36f, 0.63f, 0.675f, 0.5f)},
    {"WEAPON_RIFLE_02", Weapon("GG36 Compact", 3500, 1750, 0.42f, 0.54f, 0.54f, 0.5f)},
    {"WEAPON_RIFLE_03", Weapon("Scarred", 4250, 2500, 0.54f, 0.45f, 0.54f, 0.7f)},
    {"WEAPON_SHOTGUN_01", Weapon("Falcon", 1850, 800, 0.9f, 0.09f, 0.113f, 1.f)},
};
// The leading underscore is part of the key: "_RDS" finds the 200-coin red dot, "RDS" finds
// nothing.
const std::vector<std::pair<std::string, Sight>> kSights = {
    {"_NONE", Sight("N/A", 0, 0.f)},
    {"_IRON", Sight("Iron", 50, 0.2f)},
    {"_RDS", Sight("Red dot", 200, 0.3f)},
    {"_ACOG", Sight("ACOG", 350, 0.8f)},
};
const std::vector<std::pair<std::string, Perk>> kPerks = {
    {"UPGRADE_PERK_HEALTH", Perk("Hardiness", 3200)}, {"UPGRADE_PERK_FALL", Perk("Happy Legs", 2000)},
    {"UPGRADE_PERK_CARRY", Perk("Carrier", 4200)},    {"UPGRADE_PERK_SPEED", Perk("Swift Feet", 2500)},
    {"UPGRADE_PERK_HANDS", Perk("Swift Hands", 1800)},
};
const Ammo kAmmo("Ammo", 3000);

template <class T>
std::optional<T> lookup(const std::vector<std::pair<std::string, T>>& table, std::string_view id) {
  // The scan runs from the front and returns a copy, so a duplicate id would yield its earlier
  // entry, and callers may change what they receive without touching the table.
  for (const auto& [key, record] : table)
    if (key == id) return record;
  return std::nullopt;
}
}  // namespace

// These return references to the constants themselves, so walking a table copies nothing.
const std::vector<std::pair<std::string, Weapon>>& weaponRecords() { return kWeapons; }
const std::vector<std::pair<std::string, Sight>>& sightRecords() { return kSights; }
const std::vector<std::pair<std::string, Perk>>& perkRecords() { return kPerks; }
const Ammo& ammoRecord() { return kAmmo; }

std::optional<Weapon> weaponRecord(std::string_view id) { return lookup(kWeapons, id); }
std::optional<Sight> sightRecord(std::string_view id) { return lookup(kSights, id); }
std::optional<Perk> perkRecord(std::string_view id) { return lookup(kPerks, id); }

}  // namespace bh
