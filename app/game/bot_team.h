#pragma once
// Bot team-mates for a person's match: headless game clients in this
// process, each with its own context and a BotBrain at its controls, that
// connect to a server, join the person's room by name and then follow the
// room like any other player: the synchronised loads bring them into the
// lobby and the match, and in the lobby each presses its READY control a
// second after the lobby opened (as a person would, through the control;
// so the match starts once the person is ready too). The caller steps them
// from its frame loop, on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/sound_bank.h"
#include "platform/engine/event.h"

namespace bh::content {
class ComponentRegistry;
class ContentLibrary;
}  // namespace bh::content

namespace bh::game {

class GameClient;

struct BotTeamOptions {
  int bots = 1;
  std::uint64_t seed = 1;
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
  std::string roomName;  // the room to join
  // The process's sounds, so the bots' scenes find their clips (they play
  // them on the silent device); null: no clips.
  const std::vector<content::GeneratedSound>* sounds = nullptr;
};

class BotTeam {
 public:
  BotTeam(const content::ContentLibrary& content, const content::ComponentRegistry& registry, BotTeamOptions options);
  ~BotTeam();
  BotTeam(const BotTeam&) = delete;
  BotTeam& operator=(const BotTeam&) = delete;

  // One frame of every bot client: joins the room once connected, then plays.
  void frame(float dt);
  // The room to be in from now on: a bot in another room leaves it and
  // joins this one; empty: the bots leave their room and wait.
  void follow(const std::string& roomName);
  const std::string& roomName() const { return options_.roomName; }
  int size() const { return static_cast<int>(bots_.size()); }
  GameClient& client(int index) { return *bots_.at(static_cast<std::size_t>(index))->client; }
  // Bots that are in the room.
  int inRoom() const;

 private:
  struct Bot {
    std::unique_ptr<GameClient> client;
    bool asked = false;     // the join was sent
    double retryAt = 0;     // game time of the next join after a refusal
    double lobbySince = -1;  // game time the bot's lobby opened; -1 outside one
    bool pressedReady = false;
    engine::Subscription joinFailed;
  };
  void pressReadyInLobby(Bot& bot);
  BotTeamOptions options_;
  std::vector<std::unique_ptr<Bot>> bots_;
};

}  // namespace bh::game
