/*
 * Holds the custom-room form's values and turns them into a room on the network. Size and
 * visibility steps redraw the labels through UpdateUI, and CreateRoom reads the values at the
 * moment of creation. StartGame creates at once inside the lobby; otherwise it sets wantsToJoin,
 * and the joinedLobby subscription made in onEnable finishes the job, so the component must stay
 * enabled while it waits.
 */
#include "online/create_custom.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "bolthaven/version.h"
#include "online/matchmaker.h"
#include "online/online_keys.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace bh {

using namespace online;

std::string CreateCustom::ClockRoomName() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{}.{}.{}.{}", local.tm_hour, local.tm_min, local.tm_sec, ms);
}

void CreateCustom::onEnable() {
  lobbySub_ = net::Network::of(context()).joinedLobby.subscribe([this] {
    if (!wantsToJoin) return;
    // Cleared before creating, so a later return to the lobby does not make another room.
    wantsToJoin = false;
    CreateRoom();
  });
}

void CreateCustom::onDisable() { lobbySub_.reset(); }

void CreateCustom::onStart() {
  if (ui::InputField* field = nameInput.get()) {
    field->onValueChanged.addListener(*this, [this](const std::string& name) { ChangeName(name); });
    field->onEndEdit.addListener(*this, [this](const std::string& name) { ChangeName(name); });
  }
  ResetAll();
}

void CreateCustom::ResetAll() {
  playersAmount = playersAmountDefault;
  _isVisible = isVisibleDefault;
  roomName.reset();
  UpdateUI();
}

void CreateCustom::ChangePlayersAmount(int i) {
  if (i == 0) {
    playersAmount = playersAmountDefault;
  } else {
    playersAmount += i;
    // A step past one end lands on the other end, whatever its size: with 2 to 4, stepping +1 from
    // 4 gives 5 and so 2, and -1 from 2 gives 1 and so 4.
    if (playersAmount < playersAmountMin) playersAmount = playersAmountMax;
    else if (playersAmount > playersAmountMax) playersAmount = playersAmountMin;
  }
  UpdateUI();
}

void CreateCustom::ChangeVisibility(int i) {
  _isVisible = i == 0 ? isVisibleDefault : !_isVisible;
  UpdateUI();
}

void CreateCustom::ChangeName(const std::string& name) { roomName = name; }

void CreateCustom::UpdateUI() {
  if (ui::Text* t = playersAmountText.get()) t->setText(std::to_string(playersAmount));
  if (ui::Text* t = isVisibleText.get()) t->setText(_isVisible ? "Public" : "Private");
  if (ui::Text* t = visibilityDesc.get()) t->setText(_isVisible ? publicDesc : privateDesc);
}

void CreateCustom::StartGame() {
  net::Network& net = net::Network::of(context());
  if (net.inLobby()) {
    CreateRoom();
    return;
  }
  wantsToJoin = true;
  // In a room nothing is asked for now; the wish stays set and is served at the next lobby join.
  if (net.inRoom()) return;
  if (net.isConnectedAndReady()) {
    net.joinLobby();  // connected, outside the lobby: the creation waits for it
    return;
  }
  // A connection still being set up is left alone; the joinedLobby handler picks the wish up.
  if (!net.isConnected()) net.connectUsingSettings(kGameVersion);
}

net::RoomOptions CreateCustom::RoomOptionsFor() const {
  net::RoomOptions options;
  options.publishUserIds = true;
  options.visible = _isVisible;
  options.maxPlayers = playersAmount;
  // The visibility also goes in as a property, because LobbyManager reads it when the lobby starts
  // to decide whether to open and list the room.
  options.customProperties = {
      {kStateKey, std::string(kCustomInLobby)}, {kRoundKey, int32_t{0}}, {kVisibleKey, _isVisible}};
  options.lobbyProperties = Matchmaker::ListedRoomProperties();
  return options;
}

void CreateCustom::CreateRoom() {
  if (!roomName || roomName->empty()) roomName = ClockRoomName();
  log().info("Creating the custom room \"{}\" for {} players, {}", *roomName, playersAmount,
             _isVisible ? "public" : "private");
  if (!net::Network::of(context()).createRoom(*roomName, RoomOptionsFor()))
    log().warning("the custom room could not be asked for: not in the service's lobby");
}

}  // namespace bh
