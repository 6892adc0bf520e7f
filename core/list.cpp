/*
 * Builds store keys and shop item ids by appending a suffix to the weapon id.
 */
#include "core/list.h"

namespace bh {

std::string List::sightKey(std::string_view weaponId) {
  std::string key(weaponId);
  key += sightKeySuffix;
  return key;
}

std::string List::camoKey(std::string_view weaponId) {
  std::string key(weaponId);
  key += camoKeySuffix;
  return key;
}

std::string List::sightItemId(std::string_view weaponId, std::int32_t sightIndex) {
  const bool known = sightIndex >= 0 && static_cast<std::size_t>(sightIndex) < sightSKUs.size();
  std::string id(weaponId);
  // Index 7 with WEAPON_SMG_01 falls back to entry 0, giving WEAPON_SMG_01_NONE.
  id += sightSKUs[known ? static_cast<std::size_t>(sightIndex) : 0];
  return id;
}

}  // namespace bh
