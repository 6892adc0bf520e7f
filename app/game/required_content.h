#pragma once
// The templates a match cannot run without (the round director, the player
// set-up and the HUD create them by these paths). A run whose content lacks
// one, or lacks the map it plays, stops with the reason before any client
// plays or is paid.
#include <string>
#include <vector>

namespace bh::game {

inline const std::vector<std::string>& requiredTemplates() {
  static const std::vector<std::string> paths{"Player", "ScoreManager", "LocalUI", "Robot", "RobotBoss"};
  return paths;
}

}  // namespace bh::game
