#pragma once
// Bot team-mates for a person's match: headless game clients in this
// process, each with its own context and a BotBrain at its controls, that
// connect to a server, join the person's room by name and then follow the
// room like any other player (the synchronised map load brings them into
// the match). The caller steps them from its frame loop, on the main thread.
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
  int size() const { return static_cast<int>(bots_.size()); }
  GameClient& client(int index) { return *bots_.at(static_cast<std::size_t>(index))->client; }
  // Bots that are in the room.
  int inRoom() const;

 private:
  struct Bot {
    std::unique_ptr<GameClient> client;
    bool asked = false;     // the join was sent
    double retryAt = 0;     // game time of the next join after a refusal
    engine::Subscription joinFailed;
  };
  BotTeamOptions options_;
  std::vector<std::unique_ptr<Bot>> bots_;
};

}  // namespace bh::game
