#pragma once
// What a match's score needs of the level controller (LevelController, in
// progression/, which builds on core): adding the match's points to the
// player's experience. The level controller of the current scene registers
// itself here when first active. The stored total is one number under
// List::total_xp_key; AddToStoredTotal is the one place that adds to it.
#include <cstdint>

namespace bh::engine {
class GameContext;
}

namespace bh {

class LevelControllerLink {
 public:
  struct Shared {
    LevelControllerLink* current = nullptr;
  };
  static Shared& shared(engine::GameContext& context);

  virtual ~LevelControllerLink() = default;
  // Stored total += xp, then the standing is recomputed.
  virtual void AddXP(std::int32_t xp) = 0;

  // Adds `xp` to the stored total, held within the int32 range (a total
  // near the top must not wrap round to a negative one); the new total.
  static std::int32_t AddToStoredTotal(engine::GameContext& context, std::int32_t xp);
};

}  // namespace bh
