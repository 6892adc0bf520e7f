/*
 * Turns a click on a scene button into one call on another component of the scene. On creation the
 * Button on the same object gets a listener that leads to run; at start the setup is checked and
 * mistakes are logged. run picks a branch by the operation's text and looks its receiver up afresh
 * at every click. No receiver is kept between clicks, so one that appears after the button is
 * still found.
 */
#include "ui/menu_ui_action.h"

#include <array>
#include <string_view>

#include "online/lobby_ui_controller.h"
#include "platform/engine/context.h"
#include "platform/ui/button.h"
#include "ui/achievements_window.h"
#include "ui/leaderboards_window.h"
#include "ui/menu_robot.h"
#include "ui/menu_ui_controller.h"
#include "ui/profile_menu_controller.h"
#include "ui/rating_controller.h"
#include "ui/tutorial_controller.h"

namespace bh {

namespace {

// A new operation needs its name here as well as a branch in run, or onStart reports it as
// unknown. The size must match the number of names: a larger one pads the array with empty views,
// and known would then accept an empty operation.
constexpr std::array<std::string_view, 17> kOperations{
    "OpenSettings",     "OpenProfile",      "OpenArmory",       "OpenChat",          "ChangeScreen",
    "RewardedAd",       "ReportBugs",       "ShowLeaderboards", "ShowAchievements",  "TutorialNext",
    "IncreaseSpeed",    "CloseProfile",     "RatingYes",        "RatingNo",          "CloseAchievements",
    "CloseLeaderboards", "LeaderboardMap"};

// Null when the scene has no T, so callers test the result. Passing false for `warn` suits a first
// try that has a second receiver to fall back on.
template <class T>
T* receiver(engine::GameContext& context, const std::string& control, bool warn = true) {
  T* target = context.scenes().findObjectOfType<T>();
  if (!target && warn) context.log().warning("control {}: nothing in this scene receives it", control);
  return target;
}

}  // namespace

bool MenuUIAction::known(const std::string& operation) {
  for (std::string_view op : kOperations)
    if (op == operation) return true;
  return false;
}

void MenuUIAction::onCreate() {
  if (ui::Button* button = getComponent<ui::Button>()) button->onClick.addListener(*this, [this] { run(); });
}

void MenuUIAction::onStart() {
  // Both checks only log. With an unknown operation the listener stays bound, and a click falls
  // through every branch of run without effect.
  if (!known(operation)) log().error("control {}: unknown operation \"{}\"", name(), operation);
  if (!getComponent<ui::Button>()) log().error("control {}: no Button to bind \"{}\" to", name(), operation);
}

void MenuUIAction::run() {
  engine::GameContext& ctx = context();
  const std::string& op = operation;
  if (op == "OpenSettings" || op == "OpenProfile" || op == "OpenArmory" || op == "OpenChat") {
    // The first lookup is silent because a lobby scene has no main menu to find. The second one
    // warns, so a click logs once when neither receiver exists.
    if (auto* menu = receiver<MenuUIController>(ctx, name(), false)) {
      if (op == "OpenSettings") menu->OpenSettings();
      if (op == "OpenProfile") menu->OpenProfile();
      if (op == "OpenArmory") menu->OpenArmory();
      if (op == "OpenChat") menu->OpenChat();
    } else if (auto* lobby = receiver<LobbyUIController>(ctx, name())) {
      if (op == "OpenSettings") lobby->OpenSettings();
      if (op == "OpenProfile") lobby->OpenProfile();
      if (op == "OpenArmory") lobby->OpenArmory();
      if (op == "OpenChat") lobby->OpenChat();
    }
  } else if (op == "ChangeScreen") {
    if (auto* menu = receiver<MenuUIController>(ctx, name())) menu->ChangeScreen(screen.get());
  } else if (op == "RewardedAd" || op == "ReportBugs" || op == "ShowLeaderboards" || op == "ShowAchievements") {
    if (auto* menu = receiver<MenuUIController>(ctx, name())) {
      if (op == "RewardedAd") menu->RewardedAd();
      if (op == "ReportBugs") menu->ReportBugs();
      if (op == "ShowLeaderboards") menu->ShowLeaderboards();
      if (op == "ShowAchievements") menu->ShowAchievements();
    }
  } else if (op == "TutorialNext") {
    if (auto* tutorial = receiver<TutorialController>(ctx, name())) tutorial->Next();
  } else if (op == "IncreaseSpeed") {
    if (auto* robot = receiver<MenuRobot>(ctx, name())) robot->IncreaseSpeed();
  } else if (op == "RatingYes" || op == "RatingNo") {
    if (auto* rating = receiver<RatingController>(ctx, name())) op == "RatingYes" ? rating->Yes() : rating->No();
  } else if (op == "CloseAchievements") {
    if (auto* window = receiver<AchievementsWindow>(ctx, name())) window->Close();
  } else if (op == "CloseLeaderboards" || op == "LeaderboardMap") {
    if (auto* window = receiver<LeaderboardsWindow>(ctx, name()))
      op == "CloseLeaderboards" ? window->Close() : window->ShowMap(map);
  } else if (op == "CloseProfile") {
    // A profile menu above this button in the hierarchy is preferred, so a close button acts on
    // the window it sits in. The scene-wide search serves buttons placed elsewhere.
    auto* window = getComponentInParent<ProfileMenuController>();
    if (!window) window = receiver<ProfileMenuController>(ctx, name());
    if (window) window->DisableProfileMenu();
  }
}

}  // namespace bh
