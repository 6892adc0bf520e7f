/*
 * Holds the per-context link slot and adds experience to the stored total.
 */
#include "core/level_controller_link.h"

#include <algorithm>
#include <limits>

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"

namespace bh {

LevelControllerLink::Shared& LevelControllerLink::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

std::int32_t LevelControllerLink::AddToStoredTotal(engine::GameContext& context, std::int32_t xp) {
  // Sum in 64 bits, since a 32-bit sum would overflow before the clamp could act: 2147483000 +
  // 1000 gives 2147484000, stored as 2147483647.
  const std::int64_t sum = std::int64_t{UPlayerPrefs::GetInt(context, List::total_xp_key)} + xp;
  const auto total = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  UPlayerPrefs::SetInt(context, List::total_xp_key, total);
  return total;
}

}  // namespace bh
