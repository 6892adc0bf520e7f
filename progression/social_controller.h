#pragma once
// Achievements and leaderboards, on the game's own service. Achievements are
// kept in the encrypted preferences store ("achievement_<id>"), evaluated at
// the match end (the round achievements of both maps from their stored best
// rounds, "hi there" for a finished match) and by the armory's collection
// check; a new one pops up once. Leaderboards live on the multiplayer
// server: the match end posts each map's best round under the player's
// nickname, and the leaderboards window reads a board's top rows and the
// player's own place. The menu's controls open both windows.
//
// The ids are the service's names for the boards and achievements: on our
// service they are the fields' own names ("ach_hithere").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/social_link.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/net/messages.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class SocialController : public engine::Component, public SocialLink {
 public:
  static constexpr const char* kKeyPrefix = "achievement_";
  static constexpr int kBoardRows = 20;

  struct Shared {
    engine::Ref<SocialController> current;
    engine::Event<const std::string&> onAchievementUnlocked;  // the id, the first time only
    engine::Event<const net::msg::Leaderboard&> onLeaderboard;
    engine::Event<> onOpenAchievements;
    engine::Event<> onOpenLeaderboards;
  };
  static Shared& shared(engine::GameContext& context);

  std::string lead_testlab_rounds, lead_yfelcorp_rounds;
  std::string ach_hithere;
  std::string ach_testlab_rounds_5, ach_testlab_rounds_10, ach_testlab_rounds_20, ach_testlab_rounds_30;
  std::string ach_yfelcorp_rounds_5, ach_yfelcorp_rounds_10, ach_yfelcorp_rounds_20, ach_yfelcorp_rounds_30;
  std::string ach_gunenthusiast, ach_gunslinger;
  // Every UnlockAchievement call by id, unlocked already or not.
  std::map<std::string, int> unlockCalls;
  // The last answer of the server for each board.
  std::map<std::string, net::msg::Leaderboard> boards;

  // Raises the armory's sign-in check (the store is always at hand here).
  void Authenticate();
  void UnlockAchievement(const std::string& id) override;
  void PostToLeaderboard(std::int32_t score, const std::string& id);
  void OpenLeads();
  void OpenAch();
  void CheckLeaderboards() override;
  void CheckAchievements() override;
  // Asks the server for a board's top rows (answered through onLeaderboard).
  bool RequestLeaderboard(const std::string& id);

  // The id held in an achievement's field ("" for an unknown field).
  const std::string& idOf(std::string_view field) const;
  static bool IsUnlocked(engine::GameContext& context, const std::string& id);
  bool IsUnlocked(const std::string& id) { return IsUnlocked(context(), id); }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void unlockRounds(std::string_view roundsKey, const std::string* const (&ids)[4]);
  engine::Subscription boardSub_;
};

}  // namespace bh
