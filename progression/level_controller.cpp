/*
 * Derives a player's level, progress and icons from one stored number, the total experience. AddXP
 * writes the new total and then reads it back through UpdateRankInfo, so myRank is a cache of the
 * stored value and goes stale if that value is changed elsewhere without a refresh.
 */
#include "progression/level_controller.h"

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"

namespace bh {

LevelController::Shared& LevelController::shared(engine::GameContext& context) { return context.state<Shared>(); }

std::int32_t LevelController::GetLevelXp(std::int32_t level) { return List::levelExperience(level); }

std::int32_t LevelController::RankIconIndex(std::int32_t level) {
  if (level < 5) return 0;
  if (level < 10) return 1;
  // Integer division makes bands of ten: level 27 gives 2 + 17 / 10 = 3, and level 99 gives 6 + 59
  // / 10 = 11 below.
  if (level < 40) return 2 + (level - 10) / 10;  // 10..39: bands 2, 3, 4
  if (level < 100) return 6 + (level - 40) / 10;  // 40..99: bands 6..11; 5 is skipped
  return 12;
}

std::string LevelController::GetRankIcon(std::int32_t level) const {
  const auto index = static_cast<size_t>(RankIconIndex(level));
  return index < rankIcons.size() ? rankIcons[index] : std::string();
}

// Pays off each level's need until the rest fits. If levels 0 and 1 needed 100 and 200, a total of
// 250 would give level 1 with 150 done and 50 left, while exactly 100 would stay on level 0 with 0
// left. Totals below 1 skip the loop. Needs must stay positive, even past level_max, for the loop
// to end.
RankInfo LevelController::RankFor(std::int32_t totalXp) const {
  RankInfo rank;
  rank.totalXp = totalXp;
  std::int32_t level = 0;
  if (totalXp >= 1) {
    std::int32_t rest = totalXp;
    for (;;) {
      const std::int32_t need = GetLevelXp(level);
      if (rest - need < 1) {  // the rest does not exceed this level's need
        rank.xpDoneThisLevel = rest;
        rank.xpLeftThisLevel = need - rest;
        break;
      }
      rest -= need;
      ++level;
    }
  }
  // Done and left stay those of the uncapped count.
  rank.level = level >= List::level_max ? List::level_max : level;
  rank.nextLevel = level >= List::level_max ? List::level_max : level + 1;
  rank.rankIcon = GetRankIcon(rank.level);
  rank.nextRankIcon = GetRankIcon(rank.nextLevel);
  return rank;
}

void LevelController::UpdateRankInfo() { myRank = RankFor(UPlayerPrefs::GetInt(context(), List::total_xp_key)); }

void LevelController::AddXP(std::int32_t xp) {
  AddToStoredTotal(context(), xp);
  UpdateRankInfo();
}

void LevelController::onStart() {
  // Each start overwrites both pointers, so the controller started last is the current one.
  shared(context()).current = this;
  LevelControllerLink::shared(context()).current = this;
  UpdateRankInfo();
}

void LevelController::onDestroy() {
  // A later scene's controller may have taken over already.
  if (shared(context()).current == this) shared(context()).current = nullptr;
  if (LevelControllerLink::shared(context()).current == this) LevelControllerLink::shared(context()).current = nullptr;
}

}  // namespace bh
