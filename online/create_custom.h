#pragma once
// The custom-room form of the main menu: a room name (empty for a name
// from the clock), the room size stepped between `playersAmountMin` and
// `playersAmountMax` with a wrap at either end, and public or private. A
// private room is left out of the server browser and of random joins; it
// is joined by typing its exact name. Creating while outside the service's
// lobby connects (or rejoins the lobby) first and creates once the lobby is
// joined; the Matchmaker then enters the new room as it enters any room.
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/net/client_session.h"

namespace bh::ui {
class InputField;
class Text;
}  // namespace bh::ui

namespace bh {

class CreateCustom : public engine::Component {
 public:
  static constexpr const char* kPublicDesc =
      "This server will be visible in the server browser.\nRandom players will be able to join.\nPlayers can join "
      "if they know the server name.";
  static constexpr const char* kPrivateDesc =
      "The server will not be visible in the server browser.\nRandom players will not be able to join.\nPlayers "
      "can join if they know the server name.";
  // A custom room's lobby state before its lobby first runs (one word,
  // unlike the standard room's "in lobby").
  static constexpr const char* kCustomInLobby = "inlobby";

  engine::Ref<ui::InputField> nameInput;
  engine::Ref<ui::Text> playersAmountText;
  engine::Ref<ui::Text> isVisibleText;
  engine::Ref<ui::Text> visibilityDesc;
  std::string publicDesc = kPublicDesc;
  std::string privateDesc = kPrivateDesc;
  std::optional<std::string> roomName;  // none or empty: a name from the clock
  int playersAmount = 4;
  int playersAmountDefault = 4;
  int playersAmountMin = 2;
  int playersAmountMax = 4;
  bool _isVisible = true;
  bool isVisibleDefault = true;
  bool wantsToJoin = false;  // a creation waits for the service's lobby

  void ResetAll();
  // 0 restores the default; otherwise steps by `i`, wrapping past either end.
  void ChangePlayersAmount(int i);
  // 0 restores the default; otherwise toggles public/private.
  void ChangeVisibility(int i);
  void ChangeName(const std::string& name);
  void UpdateUI();
  // The form's CREATE control.
  void StartGame();
  void CreateRoom();

  // A room left unnamed is named after the local clock: hour, minute,
  // second and millisecond without leading zeros ("14.3.9.120").
  static std::string ClockRoomName();
  // The options a room made from the form gets.
  net::RoomOptions RoomOptionsFor() const;

  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  engine::Subscription lobbySub_;
};

}  // namespace bh
