#pragma once
// What the match end and the armory need of the achievements and
// leaderboards controller (SocialController, in progression/, which builds
// on core): evaluating the achievements and posting the best rounds once a
// match's best round is stored, and unlocking an achievement by id. The
// controller of the current scene registers itself here when first active;
// without one these calls do nothing.
#include <string>

#include "platform/engine/event.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class SocialLink {
 public:
  struct Shared {
    SocialLink* current = nullptr;
    // Sign-in to the service completed: the armory checks its collection again.
    engine::Event<> onAuth;
  };
  static Shared& shared(engine::GameContext& context);

  virtual ~SocialLink() = default;
  virtual void UnlockAchievement(const std::string& id) = 0;
  virtual void CheckAchievements() = 0;
  virtual void CheckLeaderboards() = 0;
};

}  // namespace bh
