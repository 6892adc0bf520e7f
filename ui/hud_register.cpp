#include "ui/hud_register.h"

#include "content/loader/component_registry.h"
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
}

}  // namespace bh
