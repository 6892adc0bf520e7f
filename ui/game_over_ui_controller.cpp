/*
 * Runs the end of a match. onStart takes a snapshot of the player's standing, and that is where
 * the experience count later begins. GameOver fixes the final numbers and starts two routines side
 * by side: results() for round, kills, revives and coins, and experience() for the bar and the
 * levels. The end of results(), a delayed call and SkipCounting all lead to ShowAddedCoins, where
 * hasShowed lets one popup through. Shared::current holds the scene's screen, which is how a later
 * copy knows in onCreate that it is a duplicate.
 */
#include "ui/game_over_ui_controller.h"

#include <algorithm>
#include <limits>

#include "core/game_controller.h"
#include "core/global.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/render/render_world.h"
#include "platform/ui/image.h"
#include "platform/ui/texture_sprite.h"
#include "platform/ui/text.h"
#include "progression/level_controller.h"
#include "core/iap_message.h"
#include "core/sound_effects_manager.h"

namespace bh {

namespace {

constexpr float kExperienceDelay = 2.f;   // the match end has paid the experience by then
constexpr float kCoinsPopupDelay = 12.f;  // the popup comes at the latest this long after the end
constexpr std::int32_t kExperienceTicks = 300;

void showIcon(engine::GameContext& context, ui::Image* image, const std::string& path) {
  if (!image) return;
  // A band without an icon shows nothing rather than a blank square.
  image->setEnabled(!path.empty());
  image->setSprite(ui::textureSprite(context, path));
}

}  // namespace

GameOverUIController::Shared& GameOverUIController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

// ------------------------------------------------------------ formatting

std::string GameOverUIController::WithThousands(std::int64_t value) {
  // The sign comes off first so that it is not counted as a digit: -12345 becomes "12345", gets
  // its comma at i = 2, where three digits are left, and has the minus put back. The i > 0 test
  // keeps a comma off the front of 123456.
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string GameOverUIController::ExperienceText(std::int32_t done, std::int32_t requirement) {
  return WithThousands(done) + "XP / " + WithThousands(requirement) + "XP";
}

void GameOverUIController::setText(ui::Text* text, const std::string& value) {
  if (text) text->setText(value);
}

// ------------------------------------------------------------ lifecycle

void GameOverUIController::onCreate() {
  Shared& s = shared(context());
  GameOverUIController* other = s.current.get();
  if (other && other != this && !other->destroyed()) {
    // A later HUD's copy: the scene's screen already holds the standing
    // from before the match's experience.
    duplicate_ = true;
    gameObject().setActive(false);
    engine::destroy(gameObject());
    return;
  }
  s.current = engine::makeRef(this);
  // Outlives the HUD it came with (destroyed when its player bleeds out).
  if (transform().parent()) transform().setParent(nullptr);
}

void GameOverUIController::onEnable() {
  if (duplicate_) return;
  gameOverSub_ = GameController::shared(context()).onGameOver.subscribe([this] { GameOver(); });
}

void GameOverUIController::onDisable() { gameOverSub_.reset(); }

void GameOverUIController::onDestroy() {
  Shared& s = shared(context());
  // A dropped duplicate is destroyed too and must not clear the entry of the screen that stays.
  if (s.current.get() == this) s.current.reset();
}

void GameOverUIController::onStart() {
  if (sources.empty()) sources = getComponents<audio::AudioSource>();
  if (engine::GameObject* tagged = context().scenes().findWithTag("PlayerScore"))
    playerScore = engine::makeRef(tagged->getComponent<PlayerScore>());
  if (!playerScore) log().error("gameoveruicontroller could not find playerscore");
  if (gameOverScreen) gameOverScreen->setActive(false);

  LevelController* controller = levels();
  if (!controller) {
    log().warning("gameoveruicontroller could not find levelcontroller; the experience is not shown");
    return;
  }
  // Its own start may come after this one in the same frame.
  controller->UpdateRankInfo();
  const RankInfo& rank = controller->GetRankInfo();
  currentXp = rank.totalXp;
  currentXpDone = rank.xpDoneThisLevel;
  currentLevel = rank.level;
  currentNextLevel = rank.nextLevel;
  currentRankIcon = rank.rankIcon;
  currentNextRankIcon = rank.nextRankIcon;
  // Despite its name this is the level's whole requirement: the right-hand number of the text and
  // the divisor of the bar.
  currentXpLeft = LevelController::GetLevelXp(currentLevel);
  showStanding();
}

LevelController* GameOverUIController::levels() const {
  // The registered controller comes first; the scene search serves when none is registered.
  if (LevelController* c = LevelController::shared(context()).current) return c;
  return context().scenes().findObjectOfType<LevelController>();
}

void GameOverUIController::showStanding() {
  setText(currentRank, std::to_string(currentLevel));
  setText(nextRank, std::to_string(currentNextLevel));
  showRankIcons();
  setText(xpText, ExperienceText(currentXpDone, currentXpLeft));
  if (xpBar) {
    // 1,500 of 3,250 points gives a scale of about 0.46; a requirement of 0 gives an empty bar
    // instead of a division by zero.
    const float scale = currentXpLeft > 0 ? static_cast<float>(currentXpDone) / static_cast<float>(currentXpLeft) : 0.f;
    xpBar->transform().setLocalScale({scale, 1.f, 1.f});
  }
}

void GameOverUIController::showRankIcons() {
  showIcon(context(), currentRankIconImage, currentRankIcon);
  showIcon(context(), nextRankIcon, currentNextRankIcon);
  iconRenderer_ = render::RenderWorld::of(context()).renderer();
}

void GameOverUIController::onLateUpdate() {
  // A renderer attached after the icons were set (a screenshot) gets them too.
  if (render::RenderWorld::of(context()).renderer() != iconRenderer_) showRankIcons();
}

// ------------------------------------------------------------ the end

void GameOverUIController::GameOver() {
  if (gameOverScreen) gameOverScreen->setActive(true);
  // The popup's OK is clicked with the pointer: free it where the game held it.
  if (Global::MouseLocked(context())) Global::SetMouseLocked(context(), false);
  // The round, kills and revives are fixed before the routines start, since results() works out
  // the coins from them.
  finalRound = RobotController::CurrentRound(context());
  if (!playerScore)
    if (engine::GameObject* tagged = context().scenes().findWithTag("PlayerScore"))
      playerScore = engine::makeRef(tagged->getComponent<PlayerScore>());
  finalKills = playerScore ? playerScore->Kills() : 0;
  finalRevives = playerScore ? playerScore->Revives() : 0;
  startRoutine(results());
  startRoutine(experience());
  coinsCall_ = invoke([this] { ShowAddedCoins(); }, kCoinsPopupDelay);
}

engine::Routine GameOverUIController::results() {
  for (ui::Text* text : {roundsText, killsText, revivesText, creditsText}) setText(text, "0");
  // As the match end pays it: no negative part for a match that ended
  // before its first round.
  const std::int32_t roundCoins = std::max(0, (finalRound - 1) * List::cfr);
  const std::int32_t killCoins = List::cfk * finalKills;
  // Round 4 with 10 kills and 1 revive gives 3 x cfr + 10 x cfk + cfrev. It is stored before the
  // first wait, so the delayed popup and a skip find the total ready.
  finalCredits = roundCoins + killCoins + List::cfrev * finalRevives;
  // Five pauses, 1 s at the default delayTime; input skips nothing until this has passed.
  co_await engine::waitSeconds(delayTime * 5.f);

  canSkip = true;
  co_await Counter(roundsText, 0, finalRound);
  co_await Counter(creditsText, 0, roundCoins);
  co_await Counter(killsText, 0, finalKills);
  // The coins climb in three stages, each starting where the one before ended, so the last stops
  // at finalCredits.
  co_await Counter(creditsText, roundCoins, roundCoins + killCoins);
  co_await Counter(revivesText, 0, finalRevives);
  co_await Counter(creditsText, roundCoins + killCoins, finalCredits);
  cancelInvoke(coinsCall_);
  ShowAddedCoins();
}

engine::Routine GameOverUIController::Counter(ui::Text* text, std::int32_t startValue, std::int32_t value) {
  // i goes up after the wait, so the first number written is startValue + 1. When value is not
  // above startValue, as with 0 kills, nothing is written and only the closing pause remains.
  for (std::int32_t i = startValue; i < value;) {
    co_await engine::waitSeconds(counterTime);
    ++i;
    setText(text, std::to_string(i));
    if (SoundEffectsManager* sounds = SoundEffectsManager::current(context())) sounds->PlayCountSound();
  }
  co_await engine::waitSeconds(delayTime);
}

engine::Routine GameOverUIController::experience() {
  co_await engine::waitSeconds(kExperienceDelay);
  LevelController* controller = levels();
  if (!controller) co_return;
  controller->UpdateRankInfo();
  // Held as a copy, because the loop reads it across many fixed steps.
  const RankInfo rank = controller->GetRankInfo();
  const std::int64_t gain = static_cast<std::int64_t>(rank.totalXp) - currentXp;
  // A gain of 1,500 gives 5 points a step for 300 steps. A gain of 1,000 gives 3 points and takes
  // 334 steps, the last going 2 past the total. Any gain below 600 moves 1 point a step.
  const std::int64_t stepsPerTick = std::max<std::int64_t>(1, gain / kExperienceTicks);

  while (currentXp < rank.totalXp) {
    for (std::int64_t i = 0; i < stepsPerTick; ++i) {
      // Tested before the point is added, so a level filled exactly shows as full until one more
      // point comes. At List::level_max the level stays and the points may run past the
      // requirement, which is why the fill below is clamped.
      if (currentXpDone >= LevelController::GetLevelXp(currentLevel) && currentLevel < List::level_max) {
        currentXpDone = 0;
        ++currentLevel;
        currentNextLevel = std::min(currentLevel + 1, List::level_max);
        currentRankIcon = controller->GetRankIcon(currentLevel);
        currentNextRankIcon = controller->GetRankIcon(currentLevel + 1);
        showRankIcons();
        playSource(0);
        IAPMessage::Show(context(), "Level up!\nYou reached level " + std::to_string(currentLevel));
      }
      // The last tick may pass the total; a total at the very top must not wrap.
      if (currentXp == std::numeric_limits<std::int32_t>::max()) break;
      ++currentXp;
      ++currentXpDone;
    }
    playSource(1);
    const std::int32_t requirement = LevelController::GetLevelXp(currentLevel);
    setText(currentRank, std::to_string(currentLevel));
    if (currentLevel < List::level_max) setText(nextRank, std::to_string(currentLevel + 1));
    setText(xpText, ExperienceText(currentXpDone, requirement));
    if (xpBar) {
      const float fill = std::clamp(static_cast<float>(currentXpDone) / static_cast<float>(requirement), 0.f, 1.f);
      xpBar->transform().setLocalScale({fill, 1.f, 1.f});
    }
    co_await engine::nextFixedStep();
  }
  // The last step may have counted past the total, so the exact figure replaces it.
  setText(xpText, ExperienceText(rank.xpDoneThisLevel, LevelController::GetLevelXp(currentLevel)));
}

void GameOverUIController::playSource(size_t index) {
  if (index < sources.size() && sources[index]) sources[index]->play();
}

// ------------------------------------------------------------ skipping and the popup

bool GameOverUIController::skipRequested() const {
  const input::InputState& in = input::inputState(context());
  // Any touch present counts. Both loops below start at 1 and so leave out the enumerator with
  // value 0.
  if (!in.touches().empty()) return true;
  for (int b = 1; b < input::kMouseButtonCount; ++b)
    if (in.mouseDown(static_cast<input::MouseButton>(b))) return true;
  for (int k = 1; k < input::kKeyCount; ++k)
    if (in.keyDown(static_cast<input::Key>(k))) return true;
  return false;
}

void GameOverUIController::onUpdate() {
  // canSkip stays set, so later input comes through here again; SkipCounting then writes the same
  // numbers and shows no second popup.
  if (canSkip && skipRequested()) SkipCounting();
}

void GameOverUIController::SkipCounting() {
  // Keeps a running Counter from writing over the finals set below. coinsCall_ may still be
  // pending, but ShowAddedCoins does nothing when it comes.
  stopAllRoutines();
  setText(roundsText, std::to_string(finalRound));
  setText(killsText, std::to_string(finalKills));
  setText(revivesText, std::to_string(finalRevives));
  setText(creditsText, std::to_string(finalCredits));
  ShowAddedCoins();
}

void GameOverUIController::ShowAddedCoins() {
  if (finalCredits <= 0 || hasShowed) return;
  hasShowed = true;
  IAPMessage::Show(context(), std::to_string(finalCredits) + " coins have been added to your balance!");
}

}  // namespace bh
