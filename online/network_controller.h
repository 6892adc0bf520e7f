#pragma once
// The connection inside a match, on the map's "Controller" object beside the
// GameController and the PlayersSetup. When first active the master marks
// the room "in game" and this player not "ready"; the waiting text says
// "Waiting for players" before the first round and "Waiting for your
// teammates to finish the round" after it. After the game over every
// client counts `gameoverWaitTime` seconds; the master publishes the
// seconds left in "timeleftgo" and then sends "ReturnToLobby" (accepted
// only from the master), on which the whole room loads the lobby.
//
// Leaving (the HUD's leave control, quitting the game) pays the match's
// coins with the leave penalty, closes and hides the room when this client
// is its only player and master, leaves it and loads the menu. A lost
// connection pays the coins without penalty, keeps the best round and the
// experience, loads the menu and says so there in two popups. Players
// entering and leaving and a change of host are announced on the HUD.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/net/protocol.h"
#include "settings/leave_game_target.h"

namespace bh::ui {
class Text;
}
namespace bh::net {
class NetworkView;
}

namespace bh {

class GameController;
class PlayersSetup;

class NetworkController : public engine::Component, public LeaveGameTarget {
 public:
  int gameoverWaitTime = 15;   // seconds of the return-to-lobby countdown
  float timeUntilLobby = 0.f;  // seconds left (master only)
  engine::Ref<GameController> gameController;  // found on this object when first active
  engine::Ref<PlayersSetup> playersSetup;
  engine::Ref<ui::Text> roomInfoText;  // the waiting text
  std::string waitForPlayers = "Waiting for players";
  std::string waitForFinish = "Waiting for your teammates to finish the round";

  // Master: the room plays now.
  void SetRoomProperties();
  void GameStarted();
  void GameOver();
  // Handler of "ReturnToLobby": the room's load of the lobby.
  void ReturnToLobby();
  void LeaveGame() override;
  // A lost connection, with the reason shown to the player.
  void OnDisconnected(const std::string& reason);
  // The reason shown for a disconnect cause.
  static std::string DisconnectReason(net::DisconnectCause cause);

  // The waiting text as last written.
  const std::string& roomInfo() const { return roomInfo_; }

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  engine::Routine returnCountdown();
  void setRoomInfo(const std::string& text);

  net::NetworkView* view_ = nullptr;
  std::string roomInfo_;
  bool countingDown_ = false;
  bool ended_ = false;  // left or lost: the menu is on its way
  engine::Subscription returnRpc_, gameOverSub_, gameStartedSub_, enteredSub_, leftSub_, masterSub_, roomPropsSub_,
      disconnectedSub_, quitSub_, noticeSub_;
};

}  // namespace bh
