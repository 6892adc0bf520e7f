#include "app/game/local_match.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/game/component_catalog.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "server/server.h"

namespace bh::game {

namespace {
// Connection set-up runs on real time (the handshake crosses real sockets);
// it is bounded so that a broken server fails a test instead of hanging it.
constexpr auto kRealTimeBudget = std::chrono::seconds(10);
constexpr uint32_t kSharedThreadSilenceMs = 60000;
}  // namespace

LocalMatch::LocalMatch(MatchOptions options) : options_(std::move(options)) {
  registry_ = std::make_unique<content::ComponentRegistry>();
  registerGameComponents(*registry_);
  content_ = std::make_unique<content::ContentLibrary>();
  {
    engine::GameContext loaderLog("content");
    content_->load(content::ContentLibrary::defaultDirectory(), loaderLog.log());
  }
  server::ServerConfig config;
  config.port = 0;
  config.countersIntervalSeconds = 0;
  config.roomListIntervalSeconds = 0;
  config.logLevel = server::LogLevel::Warning;
  config.faults = options_.faults;
  config.seed = options_.seed;
  config.name = "match-server";
  // The clients' clock runs far faster than real time here, while the
  // server's flood limits count real seconds: lift them, or a fast-forwarded
  // match would get its clients disconnected for flooding.
  config.limits.reliablePerSecond = 1e6;
  config.limits.streamPerSecond = 1e6;
  // Server and clients share this thread, so a client falls silent only
  // while the thread is busy elsewhere (a frame drawn in software, a loaded
  // machine): give it the embedded game server's patience, not the
  // service's one-second judgement of a peer that went away.
  config.peerTimeoutMs = 10000;
  server_ = std::make_unique<server::Server>(config);
  std::string error;
  if (!server_->start(error)) throw std::runtime_error("the match server cannot start: " + error);
  for (int i = 0; i < options_.clients; ++i) makeClient();
}

LocalMatch::~LocalMatch() {
  for (auto& c : clients_) c->network().disconnect();
  // These steps give the server and the clients frames in which to handle the disconnects. The
  // clients are then destroyed while the content and registry they were built on still exist.
  for (int i = 0; i < 5; ++i) step();
  clients_.clear();
  server_->stop("the match is over", 0);
}

uint16_t LocalMatch::port() const { return server_->port(); }

GameClient& LocalMatch::makeClient() {
  ClientOptions o;
  o.name = "client" + std::to_string(nextClientNumber_++);
  // The line above has already raised the number: with seed 1 the first client is "client1" and
  // gets seed 1002.
  o.seed = options_.seed * 1000 + static_cast<uint64_t>(nextClientNumber_);
  o.sounds = options_.sounds;
  clients_.push_back(std::make_unique<GameClient>(*content_, *registry_, o));
  if (options_.onClientCreated) options_.onClientCreated(*clients_.back());
  return *clients_.back();
}

GameClient* LocalMatch::master() {
  for (auto& c : clients_)
    if (c->network().inRoom() && c->network().isMasterClient()) return c.get();
  return nullptr;
}

void LocalMatch::step(int frames) {
  for (int f = 0; f < frames; ++f) {
    // The server goes first, so what a client sends in its frame is picked up by the next step's
    // poll at the earliest.
    server_->poll(0);
    for (auto& c : clients_) c->frame(options_.frameDt);
    time_ += options_.frameDt;
  }
}

// The handshake takes however many real milliseconds it takes: the clock
// stands still meanwhile, so a match starts at the same game time and frame
// however loaded the machine is.
void LocalMatch::pumpNetworks() {
  server_->poll(0);
  for (auto& c : clients_) {
    c->network().beforeFrame();
    c->network().afterFrame();
  }
}

bool LocalMatch::runUntil(const std::function<bool()>& pred, double maxGameSeconds) {
  const double end = time_ + maxGameSeconds;
  // The condition is tested before the first frame, so one that already holds costs no game time,
  // and once more after the last frame. frameDt must be above zero, or the clock never reaches the
  // end.
  while (!pred()) {
    if (time_ >= end) return false;
    step();
  }
  return true;
}

bool LocalMatch::join(GameClient& client, bool create, bool clockStands) {
  net::Network& net = client.network();
  net::ConnectSettings settings;
  settings.address = "127.0.0.1";
  settings.port = server_->port();
  // The server is polled on this thread: it is silent exactly while this
  // thread is busy (a first frame drawn in software on a loaded machine
  // takes seconds), which is no reason to give it up.
  settings.liveness.silenceTimeoutMs = kSharedThreadSilenceMs;
  settings.liveness.retransmitTimeoutMinMs = kSharedThreadSilenceMs;
  settings.liveness.retransmitTimeoutMaxMs = 2 * kSharedThreadSilenceMs;
  // For the same reason its round trips say nothing about the network: no
  // stream packet is dropped for them, so a seed plays the same match on a
  // loaded machine.
  settings.throttleStreams = false;
  if (!net.isConnected() && !client.connect(settings)) return false;
  const auto deadline = std::chrono::steady_clock::now() + kRealTimeBudget;
  bool asked = false;
  while (std::chrono::steady_clock::now() < deadline) {
    // Before the match, nothing runs on the clock but the handshake; a
    // player joining a running match joins it while it goes on.
    if (clockStands) pumpNetworks();
    else step();
    if (net.inRoom()) return true;
    if (!asked && net.isConnectedAndReady()) {
      if (create) {
        net::RoomOptions room;
        room.maxPlayers = 4;
        net.createRoom(options_.roomName, room);
      } else {
        net.joinRoom(options_.roomName);
      }
      asked = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  client.context().log().error("could not join the match room in time");
  return false;
}

bool LocalMatch::connectAll() {
  for (size_t i = 0; i < clients_.size(); ++i)
    if (!clients_[i]->network().inRoom() && !join(*clients_[i], i == 0, true)) return false;
  return true;
}

GameClient& LocalMatch::addClient() {
  GameClient& c = makeClient();
  join(c, false, false);
  return c;
}

// index must be a valid position. The erase moves later clients down by one: after removing 0, the
// old client 1 is client 0.
void LocalMatch::removeClient(int index) {
  auto it = clients_.begin() + index;
  (*it)->network().disconnect();
  step(2);
  clients_.erase(it);
}

bool LocalMatch::loadMap(std::string_view sceneName) {
  GameClient* m = master();
  if (!m) return false;
  auto info = m->context().scenes().scene(sceneName);
  if (!info) return false;
  m->network().loadScene(info->buildIndex);
  const int index = info->buildIndex;
  return runUntil(
      [&] {
        for (auto& c : clients_)
          if (c->context().scenes().activeScene().buildIndex != index) return false;
        return true;
      },
      5.0);
}

}  // namespace bh::game
