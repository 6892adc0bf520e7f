#pragma once
// One game client: a GameContext with everything a client has, its stores,
// the multiplayer service, physics, path-finding, audio and rendering (null
// devices when headless), every component type registered and the game's
// content installed. The app runs one; tests and the headless runner run
// several in one process.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/audio/sound_bank.h"
#include "platform/net/client_session.h"
#include "platform/store/install_key.h"

namespace bh::engine {
class GameContext;
}
namespace bh::net {
class Network;
}
namespace bh::store {
class ScratchDir;
}
namespace bh::content {
class ComponentRegistry;
class ContentLibrary;
}  // namespace bh::content

namespace bh::game {

struct ClientOptions {
  std::string name = "client";
  uint64_t seed = 1;
  // The on-device data folder; empty: a private temporary folder removed
  // with the client (tests, bots, headless runs).
  std::filesystem::path dataDir;
  std::string nickname;
  // The person's own client going straight to a map: the nickname is the
  // stored profile name ("player_name"; a fresh install gets "Player" and
  // four digits, stored), as the menu would set it, and `nickname` is not
  // used.
  bool profileName = false;
  // Sounds made once for the process (clips are immutable, so clients
  // share them); null: the client has no clips (headless tests).
  const std::vector<content::GeneratedSound>* sounds = nullptr;
  // The machine's sound output; otherwise the silent null device.
  bool realAudio = false;
  // Where a new install key goes: the desktop keyring for a player's game.
  store::InstallKey::Placement keyPlacement = store::InstallKey::Placement::File;
};

class GameClient {
 public:
  GameClient(const content::ContentLibrary& content, const content::ComponentRegistry& registry,
             ClientOptions options);
  ~GameClient();
  GameClient(const GameClient&) = delete;
  GameClient& operator=(const GameClient&) = delete;

  const std::string& name() const { return options_.name; }
  engine::GameContext& context() { return *context_; }
  net::Network& network();

  // Connects to a server with the game's version.
  bool connect(const net::ConnectSettings& settings);
  void frame(float dt);

 private:
  ClientOptions options_;
  std::unique_ptr<store::ScratchDir> scratch_;
  std::unique_ptr<engine::GameContext> context_;
};

}  // namespace bh::game
