#pragma once
// The main menu: its screens (main menu, play menu, about) and the
// cross-fade between them, the buttons that open the shared windows, the
// version text and the pulsing highlight buttons. The whole menu
// (`menuGroup`) hides while the settings, profile or armory window is open.
//
// The room browser and the custom-room screen are fields for the scene to
// fill once they exist; left empty they are skipped.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace bh::ui

namespace bh {

class MenuUIController : public engine::Component {
 public:
  static constexpr const char* kNinerNeeded = "You need to unlock the Niner in the armory before playing!";

  engine::Ref<ui::CanvasGroup> menuGroup;
  // The backdrop, its drifting lines and the robot: hidden with the menu,
  // since a screen canvas draws over every camera and the armory's stage is
  // a camera of its own behind its window.
  engine::Ref<ui::CanvasGroup> backdropGroup;
  engine::Ref<ui::CanvasGroup> mainMenu;
  engine::Ref<ui::CanvasGroup> playMenu;
  engine::Ref<ui::CanvasGroup> roomBrowser;
  engine::Ref<ui::CanvasGroup> createCustom;
  engine::Ref<ui::CanvasGroup> about;
  engine::Ref<ui::Text> versionNumber;
  std::vector<engine::Ref<ui::Button>> highlights;
  std::vector<engine::Vec4> lightColor;
  std::vector<engine::Vec4> originalColor;  // taken when first active
  float fadeSpeed = 10.f;

  ui::CanvasGroup* activeScreen() const { return activeScreen_.get(); }
  bool changing() const { return changing_; }

  void OpenSettings();
  void OpenProfile();
  void OpenArmory();
  void OpenChat();
  // The scene's AdsManager.
  void RewardedAd();
  // The build's support page in the browser.
  void ReportBugs();
  // The windows of the scene's SocialController.
  void ShowLeaderboards();
  void ShowAchievements();
  // Cross-fades to `changeTo`; the play menu needs the starter pistol. A
  // change asked for while one runs is ignored.
  void ChangeScreen(ui::CanvasGroup* changeTo);
  void ShowHideUI(bool hide);

  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onUpdate() override;

 private:
  engine::Routine crossFade(engine::Ref<ui::CanvasGroup> from, engine::Ref<ui::CanvasGroup> to);
  bool ownsStarterPistol();

  engine::Ref<ui::CanvasGroup> activeScreen_;
  bool changing_ = false;
  engine::Subscription settingsSub_, profileSub_, armorySub_, overlaySub_;
};

}  // namespace bh
