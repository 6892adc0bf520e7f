#include "online/player_name.h"

#include <random>

#include <fmt/format.h>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"

namespace bh::online {

std::string StoredPlayerName(engine::GameContext& context) {
  std::string name = UPlayerPrefs::GetString(context, kPlayerNameKey);
  if (!name.empty()) return name;
  // Not the game's seeded random numbers: every fresh install starts with
  // the same seed, and two of them must not share a name.
  std::random_device device;
  name = fmt::format("Player{:04d}", std::uniform_int_distribution<int>(0, 9999)(device));
  UPlayerPrefs::SetString(context, kPlayerNameKey, name);
  context.log().info("no player name stored yet: playing as \"{}\" (stored under \"{}\")", name, kPlayerNameKey);
  return name;
}

}  // namespace bh::online
