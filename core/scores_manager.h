#pragma once
// The scoreboard table of a match, on the "Controller" object: every
// player's current points, kills and revives in four index-aligned lists,
// filled by the players' scores and emptied of a player who leaves the room.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace bh {

class ScoresManager : public engine::Component {
 public:
  // Overwrites the player's row, or appends one for a player not yet listed.
  void UpdatePlayerScore(std::int32_t player, std::int32_t _points, std::int32_t _kills, std::int32_t _revives);
  // Drops the player's row, if any.
  void RemovePlayerScore(std::int32_t player);

  // Players by actor number, and their values at the same index.
  const std::vector<std::int32_t>& GetPlayers() const { return players_; }
  const std::vector<std::int32_t>& GetPoints() const { return points_; }
  const std::vector<std::int32_t>& GetKills() const { return kills_; }
  const std::vector<std::int32_t>& GetRevives() const { return revives_; }

  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<std::int32_t> players_, points_, kills_, revives_;
  engine::Subscription playerLeftSub_;
};

}  // namespace bh
