#pragma once
// The main menu's way into a room. When first active it connects to the
// multiplayer service with the stored connection settings and the game's
// version (unless it is connected already, as after a match), names the
// player from the stored "player_name" and joins the lobby; each
// `gameInfoUpdateInterval` seconds it writes the status line. The play
// control joins a random room, the standard room is created when none is
// free (named after the player, numbered while the name is taken), the
// room-name field joins a room by name ("Game does not exist."
// when that fails), and a joined room is entered by its "state": its
// lobby, or straight into its map when it plays.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/net/client_session.h"

namespace bh::ui {
class InputField;
class Text;
}  // namespace bh::ui

namespace bh {

class Matchmaker : public engine::Component {
 public:
  engine::Ref<ui::InputField> nameInput;  // the room name to join
  engine::Ref<ui::Text> gameInfoText;     // the status line
  std::string version;                    // the game version, set when first active
  float gameInfoUpdateInterval = 3.f;
  bool wantsToJoin = false;  // a random join waits for the lobby
  float timeStamp = 0.f;     // play time of the next status refresh

  void ConnectUsingSettings();
  // The play control.
  void JoinRandomRoom();
  void CreateAndJoinStandardRoom();
  // The room-name field's end of editing.
  void JoinSpecific(const std::string& roomName);
  // Enters the joined room by its "state".
  void StartGame();

  // The standard room: named after the player who opens it ("Ada's room";
  // `number` 2 and up when that name is taken: "Ada's room 2"), four places,
  // in lobby, round 0, public. The name fits the service's room-name limit.
  static std::string StandardRoomName(const std::string& nickname, int number = 1);
  static net::RoomOptions StandardRoomOptions();
  // The room properties every room made here lists for the server browser:
  // "state", "round" and the "map" being played.
  static std::vector<std::string> ListedRoomProperties();
  // The status line as last written.
  const std::string& gameInfo() const { return gameInfo_; }

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  void connectedToMaster();
  void createStandardRoom();
  void refreshGameInfo();

  std::string gameInfo_;
  // The standard room being created, by its number (0: none), so a taken
  // name is tried again with the next number.
  int standardRoomNumber_ = 0;
  engine::Subscription connectedSub_, lobbySub_, randomFailedSub_, joinFailedSub_, createFailedSub_, joinedSub_,
      disconnectedSub_;
};

}  // namespace bh
