/*
 * Ties type names used in data to component classes, and field names to their public members, so
 * that maps and the player rig can be filled in through the registry. Most fields bind directly to
 * a member; the door's buy control and the upgrade prices use setters because their data needs
 * handling before it reaches the member. The strings are the contract with the data: a C++ member
 * can be renamed freely while its string stays the same, but changing a string cuts off data that
 * uses the old one.
 */
#include "economy/register.h"

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "core/map_controller.h"
#include "economy/door_ui_controller.h"
#include "economy/obstacle_controller.h"
#include "economy/purchase_controller.h"
#include "economy/set_variables.h"
#include "economy/upgrade_controller.h"
#include "economy/world_canvas_group_settings.h"
#include "economy/world_ui_action.h"
#include "economy/world_ui_controller.h"
#include "economy/world_ui_input_controller.h"
#include "platform/render/animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bh {

using content::ComponentRegistry;
using content::FieldContext;
using content::Json;

void registerEconomyComponents(ComponentRegistry& registry) {
  // The score and the component pointers are not offered as fields because PurchaseController
  // finds them itself in onCreate and onStart.
  registry.type<PurchaseController>("PurchaseController").field("canPurchase", &PurchaseController::canPurchase);

  // The panels, collider and sound source are left out because onStart looks them up, and `opened`
  // because it follows the room property. slideLength and slideSpeed both default to 0, and
  // slide() moves nothing unless both are positive, so a door with moving panels needs the two of
  // them in its data.
  registry.type<ObstacleController>("ObstacleController")
      .field("ourSku", &ObstacleController::ourSku)
      .field("navmeshBlocker", &ObstacleController::navmeshBlocker)
      .field("mapController", &ObstacleController::mapController)
      .field("openOnAreaOpened", &ObstacleController::openOnAreaOpened)
      .field("validDoorsForOpenOnAreaOpened", &ObstacleController::validDoorsForOpenOnAreaOpened)
      .field("openAreas", &ObstacleController::openAreas)
      .field("thisDoorUI", &ObstacleController::thisDoorUI)
      .field("slideLength", &ObstacleController::slideLength)
      .field("slideSpeed", &ObstacleController::slideSpeed);

  // "button": the buy control, or a list of them (one per side of the door).
  registry.type<DoorUIController>("DoorUIController")
      .field("priceTexts", &DoorUIController::priceTexts)
      .setter("button", [](DoorUIController& c, const Json& v, FieldContext& ctx) {
        // An array replaces the list as a whole, while any other value is read as one reference,
        // so a one-sided door need not wrap its control in a list.
        if (v.is_array()) {
          content::readField(v, c.buttons, ctx);
        } else {
          // The list starts out empty, so a slot must exist before front() is used; resizing to 1
          // also drops further entries left by an earlier read.
          c.buttons.resize(1);
          content::readField(v, c.buttons.front(), ctx);
        }
      });

  registry.type<SetVariables>("SetVariables")
      .field("priceText", &SetVariables::priceText)
      .field("nameText", &SetVariables::nameText)
      .field("sku", &SetVariables::sku)
      .field("isUnlockable", &SetVariables::isUnlockable)
      .field("lockedIcon", &SetVariables::lockedIcon)
      .field("disabledColor", &SetVariables::disabledColor);

  // "weaponUpgradePricesInt": up to six prices, level 0 first.
  registry.type<UpgradeController>("UpgradeController")
      .field("weaponMaxUpgradeLevel", &UpgradeController::weaponMaxUpgradeLevel)
      .setter("weaponUpgradePricesInt", [](UpgradeController& c, const Json& v, FieldContext& ctx) {
        // Read into a temporary list first, so that a failed read returns with the component's
        // existing prices untouched.
        std::vector<std::int32_t> prices;
        if (!content::readField(v, prices, ctx)) return;
        // Stops at the shorter of the two lists. With six slots, three prices set levels 0 to 2
        // and leave levels 3 to 5 as they were, and a seventh price is ignored.
        for (size_t i = 0; i < prices.size() && i < c.weaponUpgradePricesInt.size(); ++i)
          c.weaponUpgradePricesInt[i] = prices[i];
      });

  registry.type<WorldUIInputController>("WorldUIInputController")
      .field("upgradeSpeedNormal", &WorldUIInputController::upgradeSpeedNormal)
      .field("upgradeSpeedUpgraded", &WorldUIInputController::upgradeSpeedUpgraded)
      .field("healthAnim", &WorldUIInputController::healthAnim)
      .field("fallAnim", &WorldUIInputController::fallAnim)
      .field("carryAnim", &WorldUIInputController::carryAnim)
      .field("speedAnim", &WorldUIInputController::speedAnim)
      .field("handsAnim", &WorldUIInputController::handsAnim)
      .field("waitingUI", &WorldUIInputController::waitingUI);

  registry.type<WorldUIController>("WorldUIController")
      .field("canvasesToHide", &WorldUIController::canvasesToHide)
      .field("roundDisplays", &WorldUIController::roundDisplays)
      .field("maxDistance", &WorldUIController::maxDistance)
      .field("weaponUpgradePriceText", &WorldUIController::weaponUpgradePriceText)
      .field("leaderboardUpdateTime", &WorldUIController::leaderboardUpdateTime)
      .field("leadBg", &WorldUIController::leadBg)
      .field("leadPlayers", &WorldUIController::leadPlayers)
      .field("leadScores", &WorldUIController::leadScores)
      .field("leadKills", &WorldUIController::leadKills)
      .field("leadRevives", &WorldUIController::leadRevives);

  registry.type<WorldCanvasGroupSettings>("WorldCanvasGroupSettings")
      .field("flip", &WorldCanvasGroupSettings::flip)
      .field("hideWhenBehind", &WorldCanvasGroupSettings::hideWhenBehind)
      .field("useAxes", &WorldCanvasGroupSettings::useAxes);

  // These bindings read straight into the members, so changing a member's type also changes what
  // the data has to hold for it.
  registry.type<WorldUIAction>("WorldUIAction")
      .field("operation", &WorldUIAction::operation)
      .field("sku", &WorldUIAction::sku)
      .field("bar", &WorldUIAction::bar)
      .field("label", &WorldUIAction::label)
      .field("refusedSeconds", &WorldUIAction::refusedSeconds)
      .field("refusedText", &WorldUIAction::refusedText);

  // World canvases from data need their raycaster to be pressed.
  if (!registry.find("GraphicRaycaster")) registry.type<ui::GraphicRaycaster>("GraphicRaycaster");
}

}  // namespace bh
