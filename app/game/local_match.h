#pragma once
// A whole match in one process: the multiplayer server, polled on the
// caller's thread, and several game clients against it on loopback, all
// stepped together frame by frame on the game clock, so a minute of play
// runs in a fraction of a second and every client sees the others'
// messages one frame later. Tests and the headless runner use it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/game_client.h"
#include "platform/net/transport.h"

namespace bh::server {
class Server;
}

namespace bh::game {

struct MatchOptions {
  int clients = 1;
  uint64_t seed = 1;
  std::string roomName = "match";
  float frameDt = 1.f / 60.f;
  net::FaultSettings faults;  // applied to the server's transport
  // Runs for every client as soon as it exists, before it connects (tests
  // add templates or scene objects that must be there when the room's
  // objects arrive).
  std::function<void(GameClient&)> onClientCreated;
  // Sounds every client registers (made once by the caller), as a real
  // client has them; null: no clips (the usual headless test).
  const std::vector<content::GeneratedSound>* sounds = nullptr;
};

class LocalMatch {
 public:
  explicit LocalMatch(MatchOptions options = {});
  ~LocalMatch();
  LocalMatch(const LocalMatch&) = delete;
  LocalMatch& operator=(const LocalMatch&) = delete;

  server::Server& server() { return *server_; }
  uint16_t port() const;
  const content::ContentLibrary& content() const { return *content_; }
  const content::ComponentRegistry& registry() const { return *registry_; }

  int clientCount() const { return static_cast<int>(clients_.size()); }
  GameClient& client(int index) { return *clients_.at(static_cast<size_t>(index)); }
  // The client that is the room's master right now, or null.
  GameClient* master();

  // Connects every client; the first creates the room, the others join it
  // in order. False (with the reason in the log) when that does not happen.
  bool connectAll();
  // A further client that connects and joins the running room.
  GameClient& addClient();
  // Disconnects a client and drops it.
  void removeClient(int index);
  // The master loads the scene for the room; true once every client has it.
  bool loadMap(std::string_view sceneName);

  // One frame of the server and every client.
  void step(int frames = 1);
  // Frames until pred() holds or maxGameSeconds have passed on the clock.
  bool runUntil(const std::function<bool()>& pred, double maxGameSeconds);
  double gameTime() const { return time_; }

 private:
  bool join(GameClient& client, bool create, bool clockStands);
  void pumpNetworks();  // the server and the clients' connections, no frame
  GameClient& makeClient();

  MatchOptions options_;
  std::unique_ptr<content::ContentLibrary> content_;
  std::unique_ptr<content::ComponentRegistry> registry_;
  std::unique_ptr<server::Server> server_;
  std::vector<std::unique_ptr<GameClient>> clients_;
  int nextClientNumber_ = 1;
  double time_ = 0;
};

}  // namespace bh::game
