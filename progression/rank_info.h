#pragma once
// The local player's standing: total experience, experience inside the
// current level, the level and the rank icons of this level and the next.
// A plain record; LevelController fills it.
#include <cstdint>
#include <string>

namespace bh {

struct RankInfo {
  std::int32_t totalXp = 0;
  std::int32_t xpDoneThisLevel = 0;
  std::int32_t xpLeftThisLevel = 0;
  std::int32_t totalXpThisLevel = 0;  // kept for the screens that name it; always 0
  std::int32_t level = 0;
  std::int32_t nextLevel = 0;
  // Sprite resource paths of the current and the next level's band (empty
  // when the scene gave no icon for that band).
  std::string rankIcon;
  std::string nextRankIcon;
};

}  // namespace bh
