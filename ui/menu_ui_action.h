#pragma once
// Binds a button of the menu or the lobby to an operation, as the scene data
// says (the button sits on the same object; the receiver is found in the
// scene when the button is used):
//   "OpenSettings", "OpenProfile", "OpenArmory", "OpenChat"
//        MenuUIController's operation, or LobbyUIController's in the lobby
//   "ChangeScreen"   MenuUIController.ChangeScreen(screen)
//   "RewardedAd", "ReportBugs", "ShowLeaderboards", "ShowAchievements"
//                    MenuUIController's hooks
//   "TutorialNext"   TutorialController.Next
//   "IncreaseSpeed"  MenuRobot.IncreaseSpeed
//   "CloseProfile"   ProfileMenuController.DisableProfileMenu
//   "RatingYes", "RatingNo"  RatingController.Yes / No
//   "CloseAchievements", "CloseLeaderboards"  the menu's social windows
//   "LeaderboardMap" LeaderboardsWindow.ShowMap(map)
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class CanvasGroup;
}

namespace bh {

class MenuUIAction : public engine::Component {
 public:
  std::string operation;
  engine::Ref<ui::CanvasGroup> screen;  // the argument of ChangeScreen
  int map = 1;                          // the argument of LeaderboardMap

  static bool known(const std::string& operation);
  void run();

  void onCreate() override;
  void onStart() override;
};

}  // namespace bh
