#include "ui/hud_register.h"

#include "content/loader/component_registry.h"
#ifdef BH_HUD_GAME_OVER
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/game_over_ui_controller.h"
#endif
#include "ui/local_hud.h"
#include "ui/point.h"

namespace bh {

void registerHudComponents(content::ComponentRegistry& registry) {
  registry.type<LocalHUD>("LocalHUD")
      .field("crosshairSize", &LocalHUD::crosshairSize)
      .field("crosshairThickness", &LocalHUD::crosshairThickness)
      .field("crosshairGap", &LocalHUD::crosshairGap)
      .field("ammoCounterScale", &LocalHUD::ammoCounterScale)
      .field("pointsFontSize", &LocalHUD::pointsFontSize)
      .field("messageFontSize", &LocalHUD::messageFontSize)
      .field("overlayColor", &LocalHUD::overlayColor)
      .field("overlayMaxAlpha", &LocalHUD::overlayMaxAlpha)
      .field("healthColor", &LocalHUD::healthColor)
      .field("healthBackColor", &LocalHUD::healthBackColor)
      .field("floatingPointSize", &LocalHUD::floatingPointSize);
  registry.type<Point>("Point")
      .field("moveSpeed", &Point::moveSpeed)
      .field("distance", &Point::distance)
      .field("lifeTime", &Point::lifeTime)
      .field("sizeMultiplier", &Point::sizeMultiplier)
      .field("alphaSubtract", &Point::alphaSubtract);
#ifdef BH_HUD_GAME_OVER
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
