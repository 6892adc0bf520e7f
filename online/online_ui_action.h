#pragma once
// Binds a menu or lobby control to an operation, as the scene data says:
//   "JoinRandomRoom"  Matchmaker.JoinRandomRoom (a button)
//   "Quit"            ends the game (a button)
//   "PlayerReady"     LobbyManager.PlayerReady with the toggle's state (a toggle)
//   "SelectMap"       LobbyManager.SelectMap(map) (a button)
//   "LeaveLobby"      LobbyUIController.LeaveGame (a button)
//   "ChangePlayersAmount", "ChangeVisibility"  CreateCustom's steppers with `amount` (buttons)
//   "CreateCustomRoom"  CreateCustom.StartGame (a button)
//   "RefreshRooms"    ServerBrowser.UpdateRoomList (a button)
//   "SortByPlayers", "HideFullRooms", "HideRoomsInGame"  the browser's list options (toggles)
// The control (ui::Button or ui::Toggle) sits on the same object; the
// receiver is found in the scene when the control is used.
#include <string>

#include "platform/engine/component.h"

namespace bh {

class OnlineUIAction : public engine::Component {
 public:
  enum class Operation {
    None,
    JoinRandomRoom,
    Quit,
    PlayerReady,
    SelectMap,
    LeaveLobby,
    ChangePlayersAmount,
    ChangeVisibility,
    CreateCustomRoom,
    RefreshRooms,
    SortByPlayers,
    HideFullRooms,
    HideRoomsInGame
  };

  std::string operation;
  int map = 0;     // the argument of SelectMap
  int amount = 0;  // the argument of ChangePlayersAmount and ChangeVisibility

  static Operation parse(const std::string& name);
  // What pressing the control does (the toggle's new state for PlayerReady).
  void run(bool on = true);

  void onCreate() override;
  void onStart() override;
};

}  // namespace bh
