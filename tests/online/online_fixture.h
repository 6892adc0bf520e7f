#pragma once
// Clients that go the way a person goes: each opens the main menu, whose
// Matchmaker connects to the in-process server of a LocalMatch and joins the
// lobby; everything then runs on the game clock (connection handshakes
// cross real loopback sockets, so the waits below also allow a little real
// time).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game/local_match.h"
#include "platform/engine/captured_log.h"

namespace bh {
class LobbyManager;
class Matchmaker;
class NetworkController;
}  // namespace bh

namespace bh::test {

class OnlineFixture {
 public:
  // `clients` clients, none connected yet. `onLobbyBuilt` runs on every
  // lobby a client builds, before its first frame (tests tune its fields).
  explicit OnlineFixture(int clients, std::function<void(LobbyManager&)> onLobbyBuilt = {});
  ~OnlineFixture();

  game::LocalMatch& match() { return match_; }
  game::GameClient& client(int i) { return match_.client(i); }
  engine::GameContext& ctx(int i);
  int activeScene(int i);
  // What each client logged.
  engine::CapturedLog& log(int i) { return *logs_.at(static_cast<size_t>(i)); }

  // Opens the menu on client i and waits until it is in the service's lobby.
  bool openMenu(int i);
  Matchmaker* matchmaker(int i);
  LobbyManager* lobby(int i);
  NetworkController* networkController(int i);
  // Steps until pred() or the game seconds have passed (a little real time allowed per frame).
  bool runUntil(const std::function<bool()>& pred, double gameSeconds);
  bool allIn(int scene);
  // The lobby's controls, pressed as a person presses them.
  bool pressReady(int i, bool on = true);
  bool pressVote(int i, int map);
  bool pressLeave(int i);
  std::string storedName(int i);
  // Waits for the first round and every local player, then takes each of
  // them down, so the match ends.
  bool downEveryone();

 private:
  game::LocalMatch match_;
  std::vector<std::unique_ptr<engine::CapturedLog>> logs_;
  std::vector<engine::Subscription> subs_;
};

}  // namespace bh::test
