/*
 * Tells the content registry which HUD components exist and which of their members can be filled
 * in by name. Each type is registered under a string, followed by a chain of field calls that pair
 * a string with a pointer to a public member. Nothing is created here; the function only describes
 * the types. The game-over screen takes part only in builds that define BH_HUD_GAME_OVER, which
 * guards its includes and its registration alike.
 */
#include "ui/hud_register.h"

#include "content/loader/component_registry.h"
#ifdef BH_HUD_GAME_OVER
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/game_over_ui_controller.h"
#endif
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/ammo_counter_ui.h"
#include "ui/clock_ui.h"
#include "ui/indicator_component.h"
#include "ui/indicators.h"
#include "ui/local_hud.h"
#include "ui/map_icons.h"
#include "ui/performance_ui.h"
#include "ui/revive_ui.h"
#include "ui/round_ui.h"
#include "ui/ui_controller.h"
#include "ui/point.h"

namespace bh {

// Each string repeats the C++ name exactly. The compiler checks the member pointer but not the
// string, so a renamed member breaks the build here while a mistyped string does not. A new member
// that is to be set by name needs its own field line, and it must be public for its pointer to be
// taken here.
void registerHudComponents(content::ComponentRegistry& registry) {
  registry.type<LocalHUD>("LocalHUD")
      .field("crosshairSize", &LocalHUD::crosshairSize)
      .field("crosshairThickness", &LocalHUD::crosshairThickness)
      .field("crosshairGap", &LocalHUD::crosshairGap)
      .field("floatingPointSize", &LocalHUD::floatingPointSize);
  using U = UIController;
  // The alias U only shortens the member pointers. The underscore in "time_" belongs to the name,
  // as in the member. The options menu and the scoreboard each bring a hidden place, a visible
  // place and a speed, so a change to one set usually concerns all three.
  registry.type<UIController>("UIController")
      .field("screenBlood", &U::screenBlood)
      .field("pointText", &U::pointText)
      .field("healthIcon", &U::healthIcon)
      .field("fallIcon", &U::fallIcon)
      .field("carryIcon", &U::carryIcon)
      .field("speedIcon", &U::speedIcon)
      .field("handsIcon", &U::handsIcon)
      .field("perkIconPlaces", &U::perkIconPlaces)
      .field("shootButton", &U::shootButton)
      .field("reloadButton", &U::reloadButton)
      .field("aimButton", &U::aimButton)
      .field("switchButton", &U::switchButton)
      .field("meleeButton", &U::meleeButton)
      .field("buttonTextsObs", &U::buttonTextsObs)
      .field("buttonImages", &U::buttonImages)
      .field("buttonTexts", &U::buttonTexts)
      .field("touchControls", &U::touchControls)
      .field("sticks", &U::sticks)
      .field("createSticks", &U::createSticks)
      .field("playerUI", &U::playerUI)
      .field("time_", &U::time_)
      .field("performance", &U::performance)
      .field("score", &U::score)
      .field("timeText", &U::timeText)
      .field("performanceText", &U::performanceText)
      .field("scoreText", &U::scoreText)
      .field("optionsButton", &U::optionsButton)
      .field("chatButton", &U::chatButton)
      .field("settingsButton", &U::settingsButton)
      .field("leaveButton", &U::leaveButton)
      .field("resumeButton", &U::resumeButton)
      .field("optionsMenu", &U::optionsMenu)
      .field("optionsHiddenPos", &U::optionsHiddenPos)
      .field("optionsVisiblePos", &U::optionsVisiblePos)
      .field("optionsMenuSpeed", &U::optionsMenuSpeed)
      .field("scoreboard", &U::scoreboard)
      .field("scoreboardHiddenPos", &U::scoreboardHiddenPos)
      .field("scoreboardVisiblePos", &U::scoreboardVisiblePos)
      .field("scoreboardSpeed", &U::scoreboardSpeed)
      .field("leaderboardUpdateTime", &U::leaderboardUpdateTime)
      .field("leadBg", &U::leadBg)
      .field("leadPlayers", &U::leadPlayers)
      .field("leadScores", &U::leadScores)
      .field("leadKills", &U::leadKills)
      .field("leadRevives", &U::leadRevives);
  registry.type<Indicators>("Indicators")
      .field("indicatorCanvas", &Indicators::indicatorCanvas)
      .field("playerIndicator", &Indicators::playerIndicator)
      .field("playerOffset", &Indicators::playerOffset)
      .field("tagSize", &Indicators::tagSize)
      .field("nameFontSize", &Indicators::nameFontSize)
      .field("nameColor", &Indicators::nameColor)
      .field("keepClear", &Indicators::keepClear);
  // group may stay unset, and the counter text's own object is then shown and hidden in its place.
  // With both unset the component draws nothing. fontPerPoint scales the stored size, so 100
  // points at the default 0.2 make a font of 20. The cached player and weapon references are
  // private working state and have no field.
  registry.type<AmmoCounterUI>("AmmoCounterUI")
      .field("counterText", &AmmoCounterUI::counterText)
      .field("reloadText", &AmmoCounterUI::reloadText)
      .field("group", &AmmoCounterUI::group)
      .field("fontPerPoint", &AmmoCounterUI::fontPerPoint);
  registry.type<RoundUI>("RoundUI").field("roundText", &RoundUI::roundText);
  registry.type<ReviveUI>("ReviveUI")
      .field("panel", &ReviveUI::panel)
      .field("titleText", &ReviveUI::titleText)
      .field("detailText", &ReviveUI::detailText)
      .field("bar", &ReviveUI::bar)
      .field("barFill", &ReviveUI::barFill)
      .field("reviveButton", &ReviveUI::reviveButton)
      .field("reviveColor", &ReviveUI::reviveColor);
  registry.type<IndicatorComponent>("IndicatorComponent").field("defaultName", &IndicatorComponent::defaultName);
  registry.type<MapIcons>("MapIcons").field("offset", &MapIcons::offset);
  // The localTime function is left out: it is a callable set from code, and it defaults to the
  // device's clock.
  registry.type<ClockUI>("ClockUI").field("clockText", &ClockUI::clockText).field("refreshSeconds", &ClockUI::refreshSeconds);
  registry.type<PerformanceUI>("PerformanceUI")
      .field("performanceText", &PerformanceUI::performanceText)
      .field("updateRate", &PerformanceUI::updateRate);
  registry.type<Point>("Point")
      .field("moveSpeed", &Point::moveSpeed)
      .field("distance", &Point::distance)
      .field("lifeTime", &Point::lifeTime)
      .field("sizeMultiplier", &Point::sizeMultiplier)
      .field("alphaSubtract", &Point::alphaSubtract);
#ifdef BH_HUD_GAME_OVER
  // playerScore has no field because onStart finds it by its tag. sources may be left empty, and
  // the component then takes the audio sources on its own object; their order matters, with the
  // level-up sound at 0 and the tick at 1. delayTime sets the pause after each counter and, five
  // times over, the wait before counting starts and skipping is allowed. The running totals and
  // canSkip are public too, but they are worked out during play and so are not listed.
  registry.type<GameOverUIController>("GameOverUIController")
      .field("gameOverScreen", &GameOverUIController::gameOverScreen)
      .field("sources", &GameOverUIController::sources)
      .field("roundsText", &GameOverUIController::roundsText)
      .field("killsText", &GameOverUIController::killsText)
      .field("revivesText", &GameOverUIController::revivesText)
      .field("creditsText", &GameOverUIController::creditsText)
      .field("currentRank", &GameOverUIController::currentRank)
      .field("nextRank", &GameOverUIController::nextRank)
      .field("currentRankIconImage", &GameOverUIController::currentRankIconImage)
      .field("nextRankIcon", &GameOverUIController::nextRankIcon)
      .field("xpText", &GameOverUIController::xpText)
      .field("xpBar", &GameOverUIController::xpBar)
      .field("counterTime", &GameOverUIController::counterTime)
      .field("delayTime", &GameOverUIController::delayTime);
#endif
}

}  // namespace bh
