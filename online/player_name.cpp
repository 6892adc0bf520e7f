/*
 * Reads the player's name from the preferences and, when it is empty, makes one and stores it
 * before returning, so later calls find the same name.
 */
#include "online/player_name.h"

#include <fmt/format.h>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"

namespace bh::online {

std::string StoredPlayerName(engine::GameContext& context) {
  std::string name = UPlayerPrefs::GetString(context, kPlayerNameKey);
  if (!name.empty()) return name;
  // The number is padded with zeros to four digits: 42 gives "Player0042".
  name = fmt::format("Player{:04d}", context.random().range(0, 10000));
  UPlayerPrefs::SetString(context, kPlayerNameKey, name);
  context.log().info("no player name stored yet: playing as \"{}\" (stored under \"{}\")", name, kPlayerNameKey);
  return name;
}

}  // namespace bh::online
