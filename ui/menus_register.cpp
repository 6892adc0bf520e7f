/*
 * Describes the menu components to the component registry, so that scene data can name and fill
 * them. Each type call ties a class name to a C++ type, and each field call ties a data key to a
 * member of it. The keys are what the data is written against: a C++ member can be renamed freely,
 * while a changed key no longer matches existing data. Members without an entry, such as those a
 * component works out while running, are left to the component's own code.
 */
#include "ui/menus_register.h"

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/add_screens.h"
#include "ui/bg_controller.h"
#include "ui/credits_display.h"
#include "ui/button_press.h"
#include "ui/emit_on_enable.h"
#include "ui/enable_disable.h"
#include "ui/menu_robot.h"
#include "ui/achievements_window.h"
#include "ui/leaderboards_window.h"
#include "ui/menu_ui_action.h"
#include "ui/menu_ui_controller.h"
#include "ui/on_click_load_something.h"
#include "ui/profile_controller.h"
#include "ui/profile_menu_controller.h"
#include "ui/profile_ui_controller.h"
#include "ui/quit_on_escape_or_back.h"
#include "ui/rating_controller.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_button_scene.h"

namespace bh {

void registerMenuComponents(content::ComponentRegistry& registry) {
  // `originalColor` has no key because onStart clears it and fills it from the buttons.
  // `highlights` and `lightColor` pair up by index, so data should list them in the same order and
  // length.
  registry.type<MenuUIController>("MenuUIController")
      .field("menuGroup", &MenuUIController::menuGroup)
      .field("backdropGroup", &MenuUIController::backdropGroup)
      .field("mainMenu", &MenuUIController::mainMenu)
      .field("playMenu", &MenuUIController::playMenu)
      .field("roomBrowser", &MenuUIController::roomBrowser)
      .field("createCustom", &MenuUIController::createCustom)
      .field("about", &MenuUIController::about)
      .field("versionNumber", &MenuUIController::versionNumber)
      .field("highlights", &MenuUIController::highlights)
      .field("lightColor", &MenuUIController::lightColor)
      .field("fadeSpeed", &MenuUIController::fadeSpeed);
  // `operation` decides which other key counts: `screen` is read for ChangeScreen and `map` for
  // LeaderboardMap. The name is checked when the component starts, not here.
  registry.type<MenuUIAction>("MenuUIAction")
      .field("operation", &MenuUIAction::operation)
      .field("screen", &MenuUIAction::screen)
      .field("map", &MenuUIAction::map);
  // The RatingYes and RatingNo operations search the scene for this type; without one, a click
  // only logs a warning.
  registry.type<RatingController>("RatingController")
      .field("rating", &RatingController::rating)
      .field("ratingText", &RatingController::ratingText)
      .field("buttonsToDisable", &RatingController::buttonsToDisable);
  registry.type<AchievementsWindow>("AchievementsWindow")
      .field("window", &AchievementsWindow::window)
      .field("titles", &AchievementsWindow::titles)
      .field("descriptions", &AchievementsWindow::descriptions)
      .field("states", &AchievementsWindow::states)
      .field("badges", &AchievementsWindow::badges)
      .field("summary", &AchievementsWindow::summary);
  // `map` of a MenuUIAction button reaches this type through LeaderboardMap, so one window can
  // serve several map buttons, each with its own number.
  registry.type<LeaderboardsWindow>("LeaderboardsWindow")
      .field("window", &LeaderboardsWindow::window)
      .field("title", &LeaderboardsWindow::title)
      .field("status", &LeaderboardsWindow::status)
      .field("own", &LeaderboardsWindow::own)
      .field("ranks", &LeaderboardsWindow::ranks)
      .field("names", &LeaderboardsWindow::names)
      .field("scores", &LeaderboardsWindow::scores);
  registry.type<AddScreens>("AddScreens")
      .field("addSettings", &AddScreens::addSettings)
      .field("addProfile", &AddScreens::addProfile)
      .field("addArmory", &AddScreens::addArmory)
      .field("addChat", &AddScreens::addChat)
      .field("matchScene", &AddScreens::matchScene);
  // A TutorialNext button finds this component by type, so the data needs no reference from the
  // button to it.
  registry.type<TutorialController>("TutorialController")
      .field("tutorial", &TutorialController::tutorial)
      .field("tutorialText", &TutorialController::tutorialText)
      .field("buttonsToDisable", &TutorialController::buttonsToDisable)
      .field("tut_a", &TutorialController::tut_a)
      .field("tut_b", &TutorialController::tut_b)
      .field("tut_c", &TutorialController::tut_c);
  registry.type<BgController>("BgController")
      .field("anchors", &BgController::anchors)
      .field("lines", &BgController::lines)
      .field("anchorSpeed", &BgController::anchorSpeed)
      .field("newPosMinTime", &BgController::newPosMinTime)
      .field("newPosMaxTime", &BgController::newPosMaxTime)
      .field("lineWidth", &BgController::lineWidth)
      .field("borderSize", &BgController::borderSize);
  // `moveSpeed` has no key, so data tunes the speed through the other values. The default half
  // sizes, 640 and 360, describe an area of 1280 by 720; a menu of another size needs its own
  // halves.
  registry.type<MenuRobot>("MenuRobot")
      .field("robot", &MenuRobot::robot)
      .field("standardSpeed", &MenuRobot::standardSpeed)
      .field("addedSpeed", &MenuRobot::addedSpeed)
      .field("maxSpeed", &MenuRobot::maxSpeed)
      .field("rotationSpeed", &MenuRobot::rotationSpeed)
      .field("halfHeight", &MenuRobot::halfHeight)
      .field("halfWidth", &MenuRobot::halfWidth);
  registry.type<ButtonPress>("ButtonPress").field("button", &ButtonPress::button);
  // No keys: data can place this component but sets nothing on it through this entry.
  registry.type<UIButtonScene>("UIButtonScene");
  // The kind decides how `ResourceToLoad` is read: "3" with Scene is build index 3, while
  // "support" with Web names a page. The kind has a setter of its own so that data can spell it as
  // a word.
  registry.type<OnClickLoadSomething>("OnClickLoadSomething")
      .setter("ResourceTypeToLoad",
              [](OnClickLoadSomething& c, const content::Json& v, content::FieldContext& ctx) {
                std::string kind;
                // The string test comes first, so a value of another type skips the word
                // comparison and goes to the enum read below.
                if (v.is_string() && content::readField(v, kind, ctx)) {
                  if (kind == "Scene") c.ResourceTypeToLoad = ResourceTypeOption::Scene;
                  else if (kind == "Web") c.ResourceTypeToLoad = ResourceTypeOption::Web;
                  else ctx.fieldError("ResourceTypeToLoad is \"Scene\" or \"Web\"");
                  // Leaves after an unknown word too, so the error is reported once and the
                  // component keeps the kind it had, Scene by default.
                  return;
                }
                // Values that are not strings are read as the enum itself, where Scene is 0 and
                // Web is 1.
                content::readField(v, c.ResourceTypeToLoad, ctx);
              })
      .field("ResourceToLoad", &OnClickLoadSomething::ResourceToLoad);
  registry.type<QuitOnEscapeOrBack>("QuitOnEscapeOrBack");
  registry.type<EmitOnEnable>("EmitOnEnable")
      .field("particles", &EmitOnEnable::particles)
      .field("minEmit", &EmitOnEnable::minEmit)
      .field("maxEmit", &EmitOnEnable::maxEmit);
  registry.type<EnableDisable>("EnableDisable")
      .field("particleSystems", &EnableDisable::particleSystems)
      .field("disableTime", &EnableDisable::disableTime);

  registry.type<ProfileController>("ProfileController")
      .field("nameInput", &ProfileController::nameInput)
      .field("forbiddenNames", &ProfileController::forbiddenNames);
  // `nameInput` is also a key of ProfileController. The two are separate members, so data that
  // uses both components must set each one.
  registry.type<ProfileUIController>("ProfileUIController")
      .field("nameInput", &ProfileUIController::nameInput)
      .field("levelText", &ProfileUIController::levelText)
      .field("rankIcon", &ProfileUIController::rankIcon)
      .field("progressText", &ProfileUIController::progressText);
  registry.type<CreditsDisplay>("CreditsDisplay")
      .field("creditsText", &CreditsDisplay::creditsText)
      .field("levelText", &CreditsDisplay::levelText)
      .field("levelIcon", &CreditsDisplay::levelIcon);
  // CloseProfile looks for this type among the button's parents before searching the scene. Its
  // `fadeSpeed` is separate from the one of MenuUIController.
  registry.type<ProfileMenuController>("ProfileMenuController")
      .field("profileMenuGroup", &ProfileMenuController::profileMenuGroup)
      .field("fadeSpeed", &ProfileMenuController::fadeSpeed);
}

}  // namespace bh
