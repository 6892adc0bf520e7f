#pragma once
// The game-over screen of a match: hidden while the match runs, shown on
// GameController's onGameOver. It counts up the round reached, the local
// player's kills and revives and the coins they earned, then fills the
// experience bar through as many levels as the match's points bring, with
// a level-up popup for each. It only displays: the coins and experience
// are paid by the match end and the score.
//
// - Coins: (round - 1) x List::cfr + List::cfk x kills + List::cfrev x
//   revives, the same sum the match end pays; the popup "<coins> coins have
//   been added to your balance!" comes once, when the counting ends (at the
//   latest 12 s after the end), and never for 0 coins.
// - Experience: read when first active (before the match pays it) and again
//   2 s after the end; the bar then advances gain / 300 points (at least 1)
//   every fixed step, so the fill takes about 300 steps.
// - A touch on the screen, once the first second has passed, skips the
//   counting and shows the final results. Desktop players skip the same way
//   with any mouse button or any key.
//
// One per match scene. It travels with the local HUD's template, but the
// HUD is destroyed when its player bleeds out (also at the end itself), so
// the first screen of a scene detaches itself from the HUD and stays; the
// copies that later HUDs bring are dropped before they start.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::audio {
class AudioSource;
}
namespace bh::ui {
class Image;
class Text;
}  // namespace bh::ui

namespace bh {

class LevelController;
class PlayerScore;

class GameOverUIController : public engine::Component {
 public:
  struct Shared {
    engine::Ref<GameOverUIController> current;  // the scene's screen
  };
  static Shared& shared(engine::GameContext& context);

  engine::Ref<PlayerScore> playerScore;   // the object tagged "PlayerScore"
  engine::GameObject* gameOverScreen = nullptr;
  // 0: level-up sound, 1: experience tick sound (the object's own when unset).
  std::vector<audio::AudioSource*> sources;

  std::int32_t finalRound = 0, finalKills = 0, finalRevives = 0;
  ui::Text* roundsText = nullptr;
  ui::Text* killsText = nullptr;
  ui::Text* revivesText = nullptr;
  ui::Text* creditsText = nullptr;
  ui::Text* currentRank = nullptr;
  ui::Text* nextRank = nullptr;
  ui::Image* currentRankIconImage = nullptr;
  ui::Image* nextRankIcon = nullptr;
  ui::Text* xpText = nullptr;
  ui::Image* xpBar = nullptr;  // scaled in x from 0 to 1

  bool canSkip = false;
  std::int32_t currentXp = 0, currentXpDone = 0, currentXpLeft = 0, currentLevel = 0, currentNextLevel = 0;
  // Rank icon texture paths shown now.
  std::string currentRankIcon, currentNextRankIcon;
  std::int32_t finalCredits = 0;
  bool hasShowed = false;  // the coins popup was shown
  float counterTime = 0.01f;  // seconds per counter step
  float delayTime = 0.2f;     // pause after each counter

  // onGameOver: shows the screen and starts the counting.
  void GameOver();
  // Stops the counting and shows the final results and the coins popup.
  void SkipCounting();
  // The coins popup, at most once and only for coins earned.
  void ShowAddedCoins();
  // Counts `text` up from startValue to value, one step per counterTime,
  // with the count sound; then waits delayTime.
  engine::Routine Counter(ui::Text* text, std::int32_t startValue, std::int32_t value);

  // "1,500XP / 3,250XP": experience inside the level over its requirement.
  static std::string ExperienceText(std::int32_t done, std::int32_t requirement);
  // A whole number with thousands separators ("-12,345").
  static std::string WithThousands(std::int64_t value);
  // Pointer or key input that skips: a touch on the screen, a mouse button
  // or a key pressed this frame.
  bool skipRequested() const;

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  engine::Routine results();
  engine::Routine experience();
  LevelController* levels() const;
  void showStanding();
  void showRankIcons();
  void playSource(size_t index);
  static void setText(ui::Text* text, const std::string& value);

  bool duplicate_ = false;
  engine::CallHandle coinsCall_;
  engine::Subscription gameOverSub_;
  // The renderer the icons were last given sprites for (they follow a
  // renderer that is attached later, as for a screenshot).
  const void* iconRenderer_ = nullptr;
};

}  // namespace bh
