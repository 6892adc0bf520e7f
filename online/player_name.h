#pragma once
// The player's stored name ("player_name"), as other players see it. A fresh
// install has none yet: it plays as "Player" and four digits, which is
// stored at once so the name stays the same from then on.
#include <string>

namespace bh::engine {
class GameContext;
}

namespace bh::online {

inline constexpr const char* kPlayerNameKey = "player_name";

std::string StoredPlayerName(engine::GameContext& context);

}  // namespace bh::online
