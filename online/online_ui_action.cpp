/*
 * Ties a Toggle or Button to one named operation of the online menus. The name is plain text on
 * the control: parse turns it into an Operation, and run switches on that and looks up the
 * receiving component in the scene at the moment of use. No receiver is kept between presses, so a
 * control does not depend on the order in which the scene's objects are created.
 */
#include "online/online_ui_action.h"

#include "online/lobby_manager.h"
#include "online/lobby_ui_controller.h"
#include "online/create_custom.h"
#include "online/matchmaker.h"
#include "online/server_browser.h"
#include "platform/engine/context.h"
#include "platform/ui/button.h"

namespace bh {

// The match is exact, including upper and lower case. An empty or unknown name gives None, which
// onStart logs and run ignores. A new operation needs a line here as well as a case in run.
OnlineUIAction::Operation OnlineUIAction::parse(const std::string& name) {
  if (name == "JoinRandomRoom") return Operation::JoinRandomRoom;
  if (name == "Quit") return Operation::Quit;
  if (name == "PlayerReady") return Operation::PlayerReady;
  if (name == "SelectMap") return Operation::SelectMap;
  if (name == "LeaveLobby") return Operation::LeaveLobby;
  if (name == "ChangePlayersAmount") return Operation::ChangePlayersAmount;
  if (name == "ChangeVisibility") return Operation::ChangeVisibility;
  if (name == "CreateCustomRoom") return Operation::CreateCustomRoom;
  if (name == "RefreshRooms") return Operation::RefreshRooms;
  if (name == "SortByPlayers") return Operation::SortByPlayers;
  if (name == "HideFullRooms") return Operation::HideFullRooms;
  if (name == "HideRoomsInGame") return Operation::HideRoomsInGame;
  return Operation::None;
}

void OnlineUIAction::onCreate() {
  // The Toggle is looked for first, so an object with both components is driven by its Toggle
  // alone.
  if (ui::Toggle* toggle = getComponent<ui::Toggle>())
    toggle->onValueChanged.addListener(*this, [this](bool on) { run(on); });
  else if (ui::Button* button = getComponent<ui::Button>())
    button->onClick.addListener(*this, [this] { run(); });
}

void OnlineUIAction::onStart() {
  // This only reports the mistake: the control stays bound, and using it does nothing.
  if (parse(operation) == Operation::None) log().error("control {}: unknown operation \"{}\"", name(), operation);
  if (!getComponent<ui::Toggle>() && !getComponent<ui::Button>())
    log().error("control {}: no Button or Toggle to bind \"{}\" to", name(), operation);
}

namespace {

template <class T>
T* receiver(engine::GameContext& context, const std::string& control) {
  // Returns null after the warning when the scene has no such component, so each caller must test
  // the result before using it.
  T* target = context.scenes().findObjectOfType<T>();
  if (!target) context.log().warning("control {}: nothing in this scene receives it", control);
  return target;
}

}  // namespace

void OnlineUIAction::run(bool on) {
  // The name is parsed on each use, so a change to the operation text takes effect with the next
  // press.
  switch (parse(operation)) {
    case Operation::JoinRandomRoom:
      if (auto* m = receiver<Matchmaker>(context(), name())) m->JoinRandomRoom();
      break;
    case Operation::Quit: context().quit(); break;
    case Operation::PlayerReady:
      // The toggle's value matters only here and in the three browser filters; a Button in these
      // places sends run's default value.
      if (auto* lobby = receiver<LobbyManager>(context(), name())) lobby->PlayerReady(on);
      break;
    case Operation::SelectMap:
      // The vote comes from this control's own map field, so each map needs a control of its own.
      if (auto* lobby = receiver<LobbyManager>(context(), name())) lobby->SelectMap(map);
      break;
    case Operation::LeaveLobby:
      if (auto* ui = receiver<LobbyUIController>(context(), name())) ui->LeaveGame();
      break;
    case Operation::ChangePlayersAmount:
      if (auto* form = receiver<CreateCustom>(context(), name())) form->ChangePlayersAmount(amount);
      break;
    case Operation::ChangeVisibility:
      // The same amount field serves both form operations, and its meaning depends on which one
      // the control names.
      if (auto* form = receiver<CreateCustom>(context(), name())) form->ChangeVisibility(amount);
      break;
    case Operation::CreateCustomRoom:
      if (auto* form = receiver<CreateCustom>(context(), name())) form->StartGame();
      break;
    case Operation::RefreshRooms:
      if (auto* browser = receiver<ServerBrowser>(context(), name())) browser->UpdateRoomList();
      break;
    case Operation::SortByPlayers:
      if (auto* browser = receiver<ServerBrowser>(context(), name())) browser->SetSortByPlayers(on);
      break;
    case Operation::HideFullRooms:
      if (auto* browser = receiver<ServerBrowser>(context(), name())) browser->SetHideFull(on);
      break;
    case Operation::HideRoomsInGame:
      if (auto* browser = receiver<ServerBrowser>(context(), name())) browser->SetHideInGame(on);
      break;
    case Operation::None: break;
  }
}

}  // namespace bh
