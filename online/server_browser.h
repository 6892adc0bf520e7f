#pragma once
// The server browser of the main menu: the service's list of public rooms,
// read again every `roomListUpdateRate` seconds (the first time on the
// first frame), one row per room under `roomButtonParent`, `spacingBetween
// Buttons` apart. Full rooms get no row but count towards the height of the
// list; `lookingText` shows only while the service lists no room at all.
//
// Beyond the plain list a player can sort it by players (fullest first) and
// hide the rooms playing a match; full rooms can be shown too (their rows
// then fail to join with the menu's popup). The defaults give the plain list.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/net/messages.h"

namespace bh::ui {
class InputField;
class RectTransform;
}  // namespace bh::ui

namespace bh {

class ServerInfo;

class ServerBrowser : public engine::Component {
 public:
  // The row template (a ServerInfo with a Button), made once per listed room.
  std::string roomButtonFab = "Menu/RoomRow";
  engine::Ref<ui::RectTransform> roomButtonParent;
  engine::Ref<engine::GameObject> lookingText;
  engine::Ref<ui::InputField> nameInput;  // a room's exact name, joined at the end of editing
  std::vector<engine::Ref<engine::GameObject>> activeRoomButtons;
  std::vector<net::msg::RoomInfo> roomList;
  float roomListUpdateRate = 5.f;
  float spacingBetweenButtons = 55.f;
  float timeStamp = 0.f;
  bool sortByPlayers = false;
  bool hideFull = true;
  bool hideInGame = false;

  void UpdateRoomList();
  void PopulateUI(const std::vector<net::msg::RoomInfo>& _roomList);
  // The list's sort and filter controls: they take effect at once.
  void SetSortByPlayers(bool on);
  void SetHideFull(bool on);
  void SetHideInGame(bool on);

  // A room's state as a row shows it: "in game - round N" while it plays.
  static std::string StateText(const net::msg::RoomInfo& room);
  // The map a playing room shows ("TestLab", "YfelCorp"), else "-".
  static std::string MapText(const net::msg::RoomInfo& room);
  ServerInfo* row(size_t i) const;

  void onStart() override;
  void onUpdate() override;
};

}  // namespace bh
