#include "online/server_info.h"

#include <fmt/format.h>

#include "core/iap_message.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/ui/button.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

namespace bh {

void ServerInfo::onCreate() {
  if (ui::Button* button = getComponent<ui::Button>()) button->onClick.addListener(*this, [this] { JoinRoom(); });
}

void ServerInfo::SetInfo(const std::string& name, int playersIn, int playersMax, const std::string& state) {
  _roomName = name;
  // Room names are typed by other players: shown as typed, never as markup.
  if (ui::Text* t = roomName.get()) t->setText(ui::escapeRichText(name));
  if (ui::Text* t = players.get()) t->setText(fmt::format("{}/{}", playersIn, playersMax));
  if (ui::Text* t = gameState.get()) t->setText(ui::escapeRichText(state));
}

void ServerInfo::SetMap(const std::string& map) {
  if (ui::Text* t = mapName.get()) t->setText(map);
}

void ServerInfo::JoinRoom() {
  if (_roomName.empty()) return;
  log().info("Joining the listed room \"{}\"", _roomName);
  // Refused at once (not in the service's lobby): said like a refusal by the server.
  if (!net::Network::of(context()).joinRoom(_roomName)) IAPMessage::Show(context(), "Game does not exist.");
}

}  // namespace bh
