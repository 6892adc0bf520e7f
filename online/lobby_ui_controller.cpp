#include "online/lobby_ui_controller.h"

#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/ui/canvas_group.h"

namespace bh {

void LobbyUIController::ShowHideUI(bool hide) {
  ui::CanvasGroup* group = menuGroup.get();
  if (!group) return;
  group->setAlpha(hide ? 0.f : 1.f);
  group->setInteractable(!hide);
}

void LobbyUIController::LeaveGame() {
  net::Network::of(context()).leaveRoom();
  context().scenes().loadScene(engine::kSceneMenu);
}

}  // namespace bh
