#pragma once
// Levels and ranks from the player's total experience (stored under
// List::total_xp_key): the level 0..List::level_max, the progress inside it
// and the rank icons, recomputed whenever experience is added. One per
// scene that shows levels; the one first active is `current` for the
// scene's readers and the score that adds a match's experience.
#include <cstdint>
#include <string>
#include <vector>

#include "core/level_controller_link.h"
#include "platform/engine/component.h"
#include "progression/rank_info.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class LevelController : public engine::Component, public LevelControllerLink {
 public:
  struct Shared {
    LevelController* current = nullptr;
  };
  static Shared& shared(engine::GameContext& context);

  // Rank icon sprites (resource paths) by band index; at least 13 entries.
  std::vector<std::string> rankIcons;
  RankInfo myRank;

  // Experience needed to leave `level`.
  static std::int32_t GetLevelXp(std::int32_t level);
  // The band index of a level's rank icon (index 5 is never used).
  static std::int32_t RankIconIndex(std::int32_t level);
  // The standing a stored total gives.
  RankInfo RankFor(std::int32_t totalXp) const;

  // The icon of a level's band, empty when `rankIcons` is too short.
  std::string GetRankIcon(std::int32_t level) const;
  const RankInfo& GetRankInfo() const { return myRank; }
  // Stored total += xp, then the standing is recomputed.
  void AddXP(std::int32_t xp) override;
  // Recomputes myRank from the stored total.
  void UpdateRankInfo();

  void onStart() override;
  void onDestroy() override;
};

}  // namespace bh
