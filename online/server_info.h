#pragma once
// One row of the server browser: the room's name, players and state (and
// the map it plays). Its button joins the room by name; a room that has
// gone or filled up since the list was read fails with the menu's "Game
// does not exist.".
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Text;
}

namespace bh {

class ServerInfo : public engine::Component {
 public:
  engine::Ref<ui::Text> roomName;
  engine::Ref<ui::Text> players;
  engine::Ref<ui::Text> gameState;
  engine::Ref<ui::Text> mapName;  // optional
  std::string _roomName;

  void SetInfo(const std::string& name, int playersIn, int playersMax, const std::string& state);
  void SetMap(const std::string& map);
  // The row's button.
  void JoinRoom();

  void onCreate() override;
};

}  // namespace bh
