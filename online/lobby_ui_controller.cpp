/*
 * Shows or hides the lobby's controls as the shared windows open and close, and passes the window
 * buttons on to MenuWindows. Three subscriptions feed the same ShowHideUI, so the last event
 * received decides what is seen. All of them are held from onEnable to onDisable.
 */
#include "online/lobby_ui_controller.h"

#include "core/menu_windows.h"
#include "core/profile_events.h"
#include "online/lobby_manager.h"
#include "online/player_name.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/ui/canvas_group.h"

namespace bh {

void LobbyUIController::onEnable() {
  MenuWindows::Shared& windows = MenuWindows::shared(context());
  settingsSub_ = windows.onEnableSettingsMenu.subscribe([this](bool open) { ShowHideUI(open); });
  profileSub_ = windows.onEnableProfileMenu.subscribe([this](bool open) { ShowHideUI(open); });
  armorySub_ = windows.onEnableArmory.subscribe([this](bool open) { ShowHideUI(open); });
  // The nickname is set only when it differs from the stored one, but the slots are redrawn after
  // each save if the scene has a LobbyManager.
  savedSub_ = ProfileEvents::of(context()).onSaveProfile.subscribe([this] {
    net::Network& net = net::Network::of(context());
    const std::string name = online::StoredPlayerName(context());
    if (net.nickname() != name) net.setNickname(name);
    if (auto* lobby = context().scenes().findObjectOfType<LobbyManager>()) lobby->UpdatePlayers();
  });
}

void LobbyUIController::onDisable() {
  settingsSub_.reset();
  profileSub_.reset();
  armorySub_.reset();
  savedSub_.reset();
}

void LobbyUIController::ShowHideUI(bool hide) {
  for (ui::CanvasGroup* group : {menuGroup.get(), backdropGroup.get()}) {
    // Either group may be left unset, and the other is still switched.
    if (!group) continue;
    group->setAlpha(hide ? 0.f : 1.f);
    group->setInteractable(!hide);
  }
}

void LobbyUIController::OpenSettings() { MenuWindows::RequestSettings(context()); }
void LobbyUIController::OpenProfile() { MenuWindows::RequestProfile(context()); }
void LobbyUIController::OpenArmory() { MenuWindows::RequestArmory(context()); }
void LobbyUIController::OpenChat() { MenuWindows::RequestChat(context()); }

void LobbyUIController::LeaveGame() {
  net::Network& net = net::Network::of(context());
  net.leaveRoom();
  context().scenes().loadScene(engine::kSceneMenu);
}

}  // namespace bh
