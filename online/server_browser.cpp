/*
 * Keeps the menu's room list current: a timer in onUpdate fetches the service's list, and
 * PopulateUI throws the old rows away and builds new ones. The sort and hide switches rebuild from
 * the kept roomList, so they need no new fetch. A name typed into the input field goes to the
 * Matchmaker instead of through the rows.
 */
#include "online/server_browser.h"

#include <algorithm>

#include "online/matchmaker.h"
#include "online/online_keys.h"
#include "online/server_info.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"

namespace bh {

using namespace online;

void ServerBrowser::onStart() {
  if (lookingText) lookingText->setActive(false);
  if (ui::InputField* field = nameInput.get()) {
    field->onEndEdit.addListener(*this, [this](const std::string& name) {
      if (Matchmaker* matchmaker = context().scenes().findObjectOfType<Matchmaker>()) matchmaker->JoinSpecific(name);
    });
  }
}

void ServerBrowser::onUpdate() {
  // A refresh at 12 s with the default rate sets timeStamp to 17, and updates return here until
  // the clock has passed that. A refresh by button does not move the timer.
  if (clock().time <= timeStamp) return;
  timeStamp = static_cast<float>(clock().time) + roomListUpdateRate;
  UpdateRoomList();
}

void ServerBrowser::UpdateRoomList() {
  roomList = net::Network::of(context()).roomList();
  PopulateUI(roomList);
}

std::string ServerBrowser::StateText(const net::msg::RoomInfo& room) {
  const std::string state = net::getText(room.properties, kStateKey);
  if (state == kInGame) return "in game - round " + std::to_string(net::getInt(room.properties, kRoundKey));
  return state;
}

std::string ServerBrowser::MapText(const net::msg::RoomInfo& room) {
  if (net::getText(room.properties, kStateKey) != kInGame) return "-";
  switch (net::getInt(room.properties, kMapKey)) {
    case 1: return "TestLab";
    case 2: return "YfelCorp";
    default: return "-";
  }
}

void ServerBrowser::PopulateUI(const std::vector<net::msg::RoomInfo>& _roomList) {
  // A row may already be gone, for example with its parent, so each reference is tested before it
  // is destroyed.
  for (auto& button : activeRoomButtons)
    if (button) context().destroy(*button);
  activeRoomButtons.clear();

  ui::RectTransform* parent = roomButtonParent.get();
  if (parent) {
    glm::vec2 size = parent->sizeDelta();
    // With the default spacing, 10 listed rooms give a height of 550, even if the filters leave
    // only 7 rows.
    size.y = spacingBetweenButtons * static_cast<float>(_roomList.size());
    parent->setSizeDelta(size);
  }

  // Holds pointers into _roomList, which may be the member roomList itself, so neither may change
  // before the rows are built.
  std::vector<const net::msg::RoomInfo*> shown;
  for (const auto& room : _roomList) {
    if (hideFull && room.playerCount >= room.maxPlayers) continue;
    if (hideInGame && net::getText(room.properties, kStateKey) == kInGame) continue;
    shown.push_back(&room);
  }
  // The stable sort keeps the service's order among rooms with equally many players, so such rows
  // do not swap places needlessly.
  if (sortByPlayers)
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto* a, const auto* b) { return a->playerCount > b->playerCount; });

  int a = 0;
  for (const net::msg::RoomInfo* room : shown) {
    if (!parent) break;
    engine::GameObject* made = context().templates().instantiate(roomButtonFab, parent->transform());
    if (!made) break;  // the template is missing: logged by the templates
    if (auto* rect = made->getComponent<ui::RectTransform>())
      rect->setAnchoredPosition({0.f, -spacingBetweenButtons * static_cast<float>(a)});
    if (auto* info = made->getComponent<ServerInfo>()) {
      info->SetInfo(room->name, room->playerCount, room->maxPlayers, StateText(*room));
      info->SetMap(MapText(*room));
    }
    made->setActive(true);
    activeRoomButtons.push_back(engine::makeRef(made));
    ++a;
  }
  if (lookingText) lookingText->setActive(_roomList.empty());
}

void ServerBrowser::SetSortByPlayers(bool on) {
  sortByPlayers = on;
  PopulateUI(roomList);
}

void ServerBrowser::SetHideFull(bool on) {
  hideFull = on;
  PopulateUI(roomList);
}

void ServerBrowser::SetHideInGame(bool on) {
  hideInGame = on;
  PopulateUI(roomList);
}

ServerInfo* ServerBrowser::row(size_t i) const {
  // Null for an index past the last row and for a row whose object has been destroyed.
  if (i >= activeRoomButtons.size() || !activeRoomButtons[i]) return nullptr;
  return activeRoomButtons[i]->getComponent<ServerInfo>();
}

}  // namespace bh
