/*
 * Drives several game clients against one in-process match and gives tests blocking helpers on
 * top. The helpers that wait do so through runUntil, which steps the shared match and tests a
 * condition between steps, so a test moves the game on by waiting or by stepping the match itself.
 * Lookups and button presses search a client's scenes at the moment of the call, so fetch a
 * pointer again after a scene change. The bool results report a timeout or an absent control
 * instead of failing the test, and callers have to check them.
 */
#include "tests/online/online_fixture.h"

#include <chrono>
#include <thread>

#include "app/game/game_client.h"
#include "core/robot_controller.h"
#include "online/lobby_manager.h"
#include "online/matchmaker.h"
#include "online/map_scenes.h"
#include "online/network_controller.h"
#include "online/online_ui_action.h"
#include "online/player_name.h"
#include "platform/ui/button.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "player/player_health.h"
#include "player/players_setup.h"

namespace bh::test {

namespace {
game::MatchOptions quietOptions(int clients) {
  game::MatchOptions o;
  o.clients = clients;
  // Passed in with the options because match_ is built in the initializer list, before the
  // constructor body can reach a client.
  o.onClientCreated = [](game::GameClient& c) { c.context().log().setEcho(false); };
  return o;
}
}  // namespace

OnlineFixture::OnlineFixture(int clients, std::function<void(LobbyManager&)> onLobbyBuilt)
    : match_(quietOptions(clients)) {
  for (int i = 0; i < clients; ++i) {
    engine::GameContext& c = ctx(i);
    // One capture per client, pushed in client order, because log(i) uses i as the index.
    logs_.push_back(std::make_unique<engine::CapturedLog>(c.log()));
    net::ConnectSettings settings;
    settings.address = "127.0.0.1";
    settings.port = match_.port();
    client(i).network().setConnectSettings(settings);
    // The votes play TestLab only: YfelCorp's builder is taken away, as a
    // build without that map would have it.
    c.scenes().setBuilder(engine::kSceneYfelCorp, {});
    if (onLobbyBuilt) {
      // The callback is captured by value, since the parameter is gone once the constructor
      // returns.
      subs_.push_back(c.scenes().sceneLoaded().subscribe([&c, onLobbyBuilt](const engine::SceneInfo& scene) {
        if (scene.buildIndex != engine::kSceneLobby) return;
        if (LobbyManager* lobby = c.scenes().findObjectOfType<LobbyManager>()) onLobbyBuilt(*lobby);
      }));
    }
  }
}

// Members are destroyed in reverse order of declaration: subscriptions, then log captures, then
// the match whose contexts they were made from. Keep match_ declared first.
OnlineFixture::~OnlineFixture() = default;

engine::GameContext& OnlineFixture::ctx(int i) { return client(i).context(); }

int OnlineFixture::activeScene(int i) { return ctx(i).scenes().activeScene().buildIndex; }

bool OnlineFixture::runUntil(const std::function<bool()>& pred, double gameSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const double end = match_.gameTime() + gameSeconds;
  while (!pred()) {
    // The condition is tested before either limit, so one that turns true on the last step still
    // counts, and one already true costs no step. The real-time limit ends a wait whose game clock
    // advances too slowly.
    if (match_.gameTime() >= end || std::chrono::steady_clock::now() > deadline) return false;
    match_.step();
    // Loopback datagrams need a moment of real time to cross.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

bool OnlineFixture::openMenu(int i) {
  ctx(i).scenes().loadScene(engine::kSceneMenu);
  return runUntil([&] { return activeScene(i) == engine::kSceneMenu && client(i).network().inLobby(); }, 10);
}

Matchmaker* OnlineFixture::matchmaker(int i) { return ctx(i).scenes().findObjectOfType<Matchmaker>(); }
LobbyManager* OnlineFixture::lobby(int i) { return ctx(i).scenes().findObjectOfType<LobbyManager>(); }
NetworkController* OnlineFixture::networkController(int i) {
  return ctx(i).scenes().findObjectOfType<NetworkController>();
}

bool OnlineFixture::allIn(int scene) {
  for (int i = 0; i < match_.clientCount(); ++i)
    if (activeScene(i) != scene) return false;
  return true;
}

namespace {
OnlineUIAction* control(engine::GameContext& c, OnlineUIAction::Operation op, int map = 0) {
  // The map number counts for SelectMap alone: a vote for map 1 skips the control of map 0, while
  // the ready and leave presses ignore the field.
  for (OnlineUIAction* a : c.scenes().findObjectsOfType<OnlineUIAction>())
    if (OnlineUIAction::parse(a->operation) == op && (op != OnlineUIAction::Operation::SelectMap || a->map == map))
      return a;
  return nullptr;
}
}  // namespace

bool OnlineFixture::pressReady(int i, bool on) {
  OnlineUIAction* a = control(ctx(i), OnlineUIAction::Operation::PlayerReady);
  ui::Toggle* toggle = a ? a->getComponent<ui::Toggle>() : nullptr;
  if (!toggle) return false;
  toggle->setIsOn(on);
  // True means that the control was found and set, not that the room has taken the change; wait
  // for the effect with runUntil.
  return true;
}

bool OnlineFixture::pressVote(int i, int map) {
  OnlineUIAction* a = control(ctx(i), OnlineUIAction::Operation::SelectMap, map);
  ui::Button* button = a ? a->getComponent<ui::Button>() : nullptr;
  if (!button) return false;
  button->press();
  return true;
}

bool OnlineFixture::pressLeave(int i) {
  OnlineUIAction* a = control(ctx(i), OnlineUIAction::Operation::LeaveLobby);
  ui::Button* button = a ? a->getComponent<ui::Button>() : nullptr;
  if (!button) return false;
  button->press();
  return true;
}

std::string OnlineFixture::storedName(int i) { return online::StoredPlayerName(ctx(i)); }

bool OnlineFixture::downEveryone() {
  const int n = match_.clientCount();
  // Everyone is waited for before anyone is hurt, so no player goes down while another client
  // still has no local player.
  const bool ready = runUntil(
      [&] {
        for (int i = 0; i < n; ++i)
          if (RobotController::CurrentRound(ctx(i)) < 1 || !PlayersSetup::shared(ctx(i)).localPlayer) return false;
        return true;
      },
      15);
  if (!ready) return false;
  for (int i = 0; i < n; ++i) {
    PlayerHealth* health = PlayersSetup::shared(ctx(i)).localPlayer->getComponentInChildren<PlayerHealth>();
    if (!health) return false;
    // The amount follows the health left: with 100 remaining, 101 is dealt.
    health->TakeDamage(health->currentHealth + 1.f);
  }
  return true;
}

}  // namespace bh::test
