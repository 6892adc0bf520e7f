#pragma once
// The lobby's own menu controls: leaving the room for the main menu, the
// buttons that open the shared windows (settings, profile, armory, chat),
// and hiding the controls (`menuGroup`) while the settings, profile or
// armory window covers the lobby. A saved profile name goes out as this
// player's name at once.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class CanvasGroup;
}

namespace bh {

class LobbyUIController : public engine::Component {
 public:
  engine::Ref<ui::CanvasGroup> menuGroup;
  // The lobby's backdrop, hidden with the controls: a screen canvas draws
  // over every camera, the armory's stage among them.
  engine::Ref<ui::CanvasGroup> backdropGroup;

  // Hidden: transparent and deaf; shown: opaque and interactable.
  void ShowHideUI(bool hide);
  // Ask the shared windows to open (MenuWindows).
  void OpenSettings();
  void OpenProfile();
  void OpenArmory();
  void OpenChat();
  // Leaves the room and loads the main menu.
  void LeaveGame();

  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscription settingsSub_, profileSub_, armorySub_, savedSub_;
};

}  // namespace bh
