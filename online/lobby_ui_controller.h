#pragma once
// The lobby's own menu controls: leaving the room for the main menu, and
// hiding the controls (`menuGroup`) while another window covers the lobby.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class CanvasGroup;
}

namespace bh {

class LobbyUIController : public engine::Component {
 public:
  engine::Ref<ui::CanvasGroup> menuGroup;

  // Hidden: transparent and deaf; shown: opaque and interactable.
  void ShowHideUI(bool hide);
  // Leaves the room and loads the main menu.
  void LeaveGame();
};

}  // namespace bh
