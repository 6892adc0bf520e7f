#pragma once
// A real server on loopback and protocol-level clients in one thread, driven
// by polling all of them until a condition holds.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/client_session.h"
#include "server/server.h"

namespace bh::test {

using namespace bh::net;

// Records what a session is told.
struct Bot : SessionListener {
  std::string name;
  ClientSession session{this};
  std::vector<std::string> events;
  std::vector<msg::RpcRelay> rpcs;
  std::vector<msg::StreamRelay> streams;
  std::vector<msg::ObjectCreated> created;
  std::vector<int32_t> destroyed;
  std::vector<std::pair<int32_t, Bytes>> states;
  std::vector<Properties> roomChanges;
  std::vector<std::pair<int32_t, Properties>> playerChanges;
  std::vector<msg::OperationRefused> refusals;
  std::vector<msg::Leaderboard> boards;
  std::vector<int32_t> scenes;
  std::vector<int32_t> masterSwitches;
  std::vector<int32_t> left;
  // Shared by the three failure callbacks, so it holds only the latest; wait for the matching
  // event before reading it.
  RoomFailure lastFailure = RoomFailure::None;
  DisconnectCause cause = DisconnectCause::None;
  std::string causeText;
  bool disconnected = false;

  explicit Bot(std::string n) : name(std::move(n)) { session.setNickname(name); }
  // Nothing clears the trail, so this stays true once the event has happened. To wait for a second
  // occurrence, count the entries instead.
  bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

  void onConnectedToMaster() override { events.push_back("connected"); }
  void onJoinedLobby() override { events.push_back("lobby"); }
  void onRoomListUpdated(const std::vector<msg::RoomInfo>&) override { events.push_back("roomlist"); }
  void onCreateRoomFailed(RoomFailure f, const std::string&) override { lastFailure = f; events.push_back("createfailed"); }
  void onJoinRoomFailed(RoomFailure f, const std::string&) override { lastFailure = f; events.push_back("joinfailed"); }
  void onJoinRandomFailed(RoomFailure f, const std::string&) override { lastFailure = f; events.push_back("randomfailed"); }
  void onJoinedRoom() override { events.push_back("joined"); }
  void onLeftRoom() override { events.push_back("leftroom"); }
  void onPlayerEntered(const PlayerState& p) override { events.push_back("entered:" + p.nickname); }
  void onPlayerLeft(const PlayerState& p) override {
    left.push_back(p.actor);
    events.push_back("left:" + p.nickname);
  }
  void onMasterSwitched(const PlayerState& p) override { masterSwitches.push_back(p.actor); }
  void onRoomPropertiesUpdated(const Properties& c, int32_t) override { roomChanges.push_back(c); }
  void onPlayerPropertiesUpdated(const PlayerState& p, const Properties& c) override { playerChanges.emplace_back(p.actor, c); }
  void onObjectCreated(const msg::ObjectCreated& o) override { created.push_back(o); events.push_back("object:" + o.path); }
  void onObjectDestroyed(int32_t v) override { destroyed.push_back(v); }
  void onObjectState(int32_t v, uint16_t, const Bytes& p) override { states.emplace_back(v, p); }
  void onRpc(const msg::RpcRelay& r) override { rpcs.push_back(r); events.push_back("rpc:" + r.method); }
  void onStream(const msg::StreamRelay& s) override { streams.push_back(s); }
  void onSceneLoad(int32_t i, int32_t) override { scenes.push_back(i); events.push_back("scene:" + std::to_string(i)); }
  void onOperationRefused(const msg::OperationRefused& r) override { refusals.push_back(r); }
  void onLeaderboard(const msg::Leaderboard& b) override { boards.push_back(b); }
  void onDisconnected(DisconnectCause c, const std::string& t) override {
    cause = c;
    causeText = t;
    disconnected = true;
  }
};

class ServerFixture : public ::testing::Test {
 protected:
  server::ServerConfig config() {
    server::ServerConfig c;
    // Port 0 lets the system pick a free one, which settings() reads back from the running server.
    c.port = 0;
    c.logLevel = server::LogLevel::Warning;
    // Room lists go out every 20 ms, so tests that wait for a list change stay well inside the 3
    // second default of until().
    c.roomListIntervalSeconds = 0.02;
    c.countersIntervalSeconds = 0;
    c.seed = 7;
    c.logHook = [this](server::LogLevel, std::string_view line) {
      std::lock_guard lock(logMutex);
      logLines.emplace_back(line);
    };
    return c;
  }
  void startServer(server::ServerConfig c) {
    server = std::make_unique<server::Server>(std::move(c));
    std::string error;
    ASSERT_TRUE(server->start(error)) << error;
  }
  void startServer() { startServer(config()); }

  ConnectSettings settings(std::string appId = "bolthaven") {
    ConnectSettings s;
    s.port = server->port();
    s.appId = std::move(appId);
    return s;
  }
  Bot& addBot(const std::string& name, const std::string& version = "1.0", ConnectSettings s = {}) {
    bots.push_back(std::make_unique<Bot>(name));
    Bot& b = *bots.back();
    // Settings whose port is 7777 are replaced whole, appId included. To join another application,
    // pass the result of settings("name"), which already has the real port.
    if (s.port == 7777) s = settings();
    EXPECT_TRUE(b.session.connect(s, version)) << b.session.error();
    return b;
  }
  // Connected and in the lobby.
  Bot& lobbyBot(const std::string& name, const std::string& version = "1.0") {
    Bot& b = addBot(name, version);
    // EXPECT is used in these helpers because ASSERT returns without a value and cannot compile in
    // a function that returns a reference.
    EXPECT_TRUE(until([&] { return b.session.isConnectedAndReady(); })) << name << " did not connect";
    b.session.joinLobby();
    EXPECT_TRUE(until([&] { return b.session.inLobby(); })) << name << " did not reach the lobby";
    return b;
  }
  Bot& roomBot(const std::string& name, const std::string& room, bool create) {
    Bot& b = lobbyBot(name);
    // The creator enters first and becomes the master. With create false the room must already
    // exist, or the wait below runs out.
    if (create) b.session.createRoom(room, RoomOptions{});
    else b.session.joinRoom(room);
    EXPECT_TRUE(until([&] { return b.session.inRoom(); })) << name << " did not enter " << room;
    return b;
  }

  // Polls the server and every client until `done` holds or `seconds` pass.
  bool until(const std::function<bool()>& done, double seconds = 3) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Pumping comes before the check, so the condition sees fresh state, and it runs once after
      // each pump. That lets a condition do work of its own, such as polling a peer that is not in
      // bots.
      pump();
      if (done()) return true;
    }
    return false;
  }
  // Polls for a while so that anything on its way arrives (used before
  // asserting that something did not happen).
  void settle(double seconds = 0.15) {
    until([] { return false; }, seconds);
  }
  void pump() {
    // The server goes first, so the bots may pick up its answers in the same round. The null check
    // allows pumping before startServer().
    if (server) server->poll(1);
    for (auto& b : bots) b->session.poll(0);
  }
  bool logged(const std::string& text) {
    std::lock_guard lock(logMutex);
    for (const auto& l : logLines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared first so the server's log hook outlives the server.
  std::mutex logMutex;
  std::vector<std::string> logLines;
  std::unique_ptr<server::Server> server;
  // Members are destroyed in reverse order, so the clients go while the server still exists.
  std::vector<std::unique_ptr<Bot>> bots;
};

}  // namespace bh::test
