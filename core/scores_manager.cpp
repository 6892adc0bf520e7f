/*
 * Keeps the scoreboard as parallel lists in which one index is one player's row. Updates overwrite
 * a known player's row or append a new one, and a player who leaves the room loses theirs while
 * the component is enabled.
 */
#include "core/scores_manager.h"

#include <algorithm>

#include "platform/engine/context.h"
#include "platform/net/network.h"

namespace bh {

void ScoresManager::UpdatePlayerScore(std::int32_t player, std::int32_t _points, std::int32_t _kills,
                                      std::int32_t _revives) {
  const auto it = std::find(players_.begin(), players_.end(), player);
  if (it == players_.end()) {
    players_.push_back(player);
    points_.push_back(_points);
    kills_.push_back(_kills);
    revives_.push_back(_revives);
    return;
  }
  const auto i = static_cast<size_t>(it - players_.begin());
  points_[i] = _points;
  kills_[i] = _kills;
  revives_[i] = _revives;
}

void ScoresManager::RemovePlayerScore(std::int32_t player) {
  const auto it = std::find(players_.begin(), players_.end(), player);
  if (it == players_.end()) return;
  // The same position must go from all four lists, or later rows would pair players with other
  // players' scores. The iterator points into players_, so that list is erased last.
  const auto i = static_cast<std::ptrdiff_t>(it - players_.begin());
  points_.erase(points_.begin() + i);
  kills_.erase(kills_.begin() + i);
  revives_.erase(revives_.begin() + i);
  players_.erase(it);
}

void ScoresManager::onEnable() {
  playerLeftSub_ = net::Network::of(context()).playerLeft.subscribe(
      [this](const net::PlayerState& p) { RemovePlayerScore(p.actor); });
}

void ScoresManager::onDisable() { playerLeftSub_.reset(); }

}  // namespace bh
