/*
 * Keeps achievements as flags in the preferences and exchanges leaderboard scores with the
 * network. The match checks read the stored best rounds: CheckAchievements turns them into
 * UnlockAchievement calls, CheckLeaderboards into posts. Server answers arrive through a
 * subscription held while the component is enabled, are cached by board and passed on through the
 * shared events. Ids are filled on creation, and both the unlocking and the posting rely on them.
 */
#include "progression/social_controller.h"

#include "core/iap_message.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "progression/achievements.h"

namespace bh {

SocialController::Shared& SocialController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

void SocialController::onCreate() {
  // Our service names boards and achievements by the fields' own names; a scene may set others.
  auto fill = [](std::string& id, const char* name) {
    // Only an empty id is filled, so one set by the scene before creation survives.
    if (id.empty()) id = name;
  };
  fill(lead_testlab_rounds, "lead_testlab_rounds");
  fill(lead_yfelcorp_rounds, "lead_yfelcorp_rounds");
  fill(ach_hithere, "ach_hithere");
  fill(ach_testlab_rounds_5, "ach_testlab_rounds_5");
  fill(ach_testlab_rounds_10, "ach_testlab_rounds_10");
  fill(ach_testlab_rounds_20, "ach_testlab_rounds_20");
  fill(ach_testlab_rounds_30, "ach_testlab_rounds_30");
  fill(ach_yfelcorp_rounds_5, "ach_yfelcorp_rounds_5");
  fill(ach_yfelcorp_rounds_10, "ach_yfelcorp_rounds_10");
  fill(ach_yfelcorp_rounds_20, "ach_yfelcorp_rounds_20");
  fill(ach_yfelcorp_rounds_30, "ach_yfelcorp_rounds_30");
  fill(ach_gunenthusiast, "ach_gunenthusiast");
  fill(ach_gunslinger, "ach_gunslinger");
  // The controller created last becomes the current one, replacing any earlier one in both shared
  // states.
  shared(context()).current = engine::makeRef(this);
  SocialLink::shared(context()).current = this;
}

void SocialController::onDestroy() {
  // Clears the links only if they still point here; when a newer controller has taken over,
  // destroying the older one must not unhook it.
  if (shared(context()).current.get() == this) shared(context()).current.reset();
  if (SocialLink::shared(context()).current == this) SocialLink::shared(context()).current = nullptr;
}

void SocialController::onEnable() {
  boardSub_ = net::Network::of(context()).leaderboardReceived.subscribe([this](const net::msg::Leaderboard& board) {
    // Stored before the event is raised, so a listener that looks into boards already finds this
    // answer, which replaces the board's previous one.
    boards[board.board] = board;
    shared(context()).onLeaderboard.raise(board);
  });
}

void SocialController::onDisable() { boardSub_.reset(); }

// Returns a reference to the member itself, or to a static empty string for an unknown field, so
// the result must not outlive this component.
const std::string& SocialController::idOf(std::string_view field) const {
  static const std::string none;
  const std::pair<std::string_view, const std::string*> fields[] = {
      {"ach_hithere", &ach_hithere},
      {"ach_testlab_rounds_5", &ach_testlab_rounds_5},
      {"ach_testlab_rounds_10", &ach_testlab_rounds_10},
      {"ach_testlab_rounds_20", &ach_testlab_rounds_20},
      {"ach_testlab_rounds_30", &ach_testlab_rounds_30},
      {"ach_yfelcorp_rounds_5", &ach_yfelcorp_rounds_5},
      {"ach_yfelcorp_rounds_10", &ach_yfelcorp_rounds_10},
      {"ach_yfelcorp_rounds_20", &ach_yfelcorp_rounds_20},
      {"ach_yfelcorp_rounds_30", &ach_yfelcorp_rounds_30},
      {"ach_gunenthusiast", &ach_gunenthusiast},
      {"ach_gunslinger", &ach_gunslinger},
      {"lead_testlab_rounds", &lead_testlab_rounds},
      {"lead_yfelcorp_rounds", &lead_yfelcorp_rounds}};
  for (const auto& [name, id] : fields)
    if (name == field) return *id;
  return none;
}

bool SocialController::IsUnlocked(engine::GameContext& context, const std::string& id) {
  return UPlayerPrefs::GetBool(context, std::string(kKeyPrefix) + id);
}

void SocialController::Authenticate() { SocialLink::shared(context()).onAuth.raise(); }

// Safe to repeat: the call is counted each time, but the stored flag stops everything after the
// first unlock. The id is matched against the ids currently held in the fields, so a changed field
// is honoured, and an id that no listed achievement holds is logged and not stored.
void SocialController::UnlockAchievement(const std::string& id) {
  ++unlockCalls[id];
  const AchievementInfo* info = nullptr;
  for (const AchievementInfo& a : kAchievements)
    if (idOf(a.field) == id) info = &a;
  if (!info) {
    log().warning("achievements: no achievement has the id \"{}\"", id);
    return;
  }
  if (IsUnlocked(id)) return;
  // The flag is written before the message and the event, so a listener asking IsUnlocked already
  // gets true.
  UPlayerPrefs::SetBool(context(), std::string(kKeyPrefix) + id, true);
  log().info("achievements: \"{}\" unlocked", info->title);
  IAPMessage::Show(context(), "Achievement unlocked: " + std::string(info->title) + "!");
  shared(context()).onAchievementUnlocked.raise(id);
}

// The ids must be in the order of kRounds, smallest first. A best of 12 unlocks the ids for 5 and
// 10 and leaves those for 20 and 30; thresholds passed earlier are submitted again and end at the
// stored flag.
void SocialController::unlockRounds(std::string_view roundsKey, const std::string* const (&ids)[4]) {
  static constexpr int kRounds[4] = {5, 10, 20, 30};
  const std::int32_t best = UPlayerPrefs::GetInt(context(), roundsKey);
  for (int i = 0; i < 4; ++i)
    if (best >= kRounds[i]) UnlockAchievement(*ids[i]);
}

void SocialController::CheckAchievements() {
  // Called once a match has ended: the first one says hello.
  UnlockAchievement(ach_hithere);
  const std::string* const testLab[4] = {&ach_testlab_rounds_5, &ach_testlab_rounds_10, &ach_testlab_rounds_20,
                                         &ach_testlab_rounds_30};
  const std::string* const yfelCorp[4] = {&ach_yfelcorp_rounds_5, &ach_yfelcorp_rounds_10, &ach_yfelcorp_rounds_20,
                                          &ach_yfelcorp_rounds_30};
  unlockRounds(List::rounds_testlab_key, testLab);
  unlockRounds(List::rounds_yfelcorp_key, yfelCorp);
}

void SocialController::CheckLeaderboards() {
  const std::pair<std::string_view, const std::string*> maps[] = {{List::rounds_testlab_key, &lead_testlab_rounds},
                                                                  {List::rounds_yfelcorp_key, &lead_yfelcorp_rounds}};
  for (const auto& [key, board] : maps) {
    const std::int32_t best = UPlayerPrefs::GetInt(context(), key);
    // A best of 0 means there is no round to show for that map, so nothing is posted.
    if (best > 0) PostToLeaderboard(best, *board);
  }
}

void SocialController::PostToLeaderboard(std::int32_t score, const std::string& id) {
  // A failed post is only logged, not queued. Nothing is lost, because CheckLeaderboards reads the
  // best round from the preferences again each time it runs.
  if (!net::Network::of(context()).postScore(id, score))
    log().info("leaderboards: not connected; the best round on {} goes up after the next match", id);
}

bool SocialController::RequestLeaderboard(const std::string& id) {
  return net::Network::of(context()).requestLeaderboard(id, kBoardRows);
}

void SocialController::OpenLeads() { shared(context()).onOpenLeaderboards.raise(); }
void SocialController::OpenAch() { shared(context()).onOpenAchievements.raise(); }

}  // namespace bh
