#pragma once
// What the round director needs of the match's player set-up (PlayersSetup,
// on the same "Controller" object): the match-started event, the lock that
// keeps players from being spawned during a fighting phase, and closing the
// room. The player set-up implements this interface; the round director
// finds it on its own object.
#include "platform/engine/event.h"

namespace bh {

class PlayersSetupLink {
 public:
  // Room property (bool) the master writes once when the match starts; every
  // client, a later master included, reads the start from it.
  static constexpr const char* kMatchStartedKey = "started";

  virtual ~PlayersSetupLink() = default;
  // Raised once per client when the match starts (the class-wide onGameStarted).
  virtual engine::Event<>& GameStartedEvent() = 0;
  // While locked, no player object may be created.
  virtual void LockSpawning(bool lock) = 0;
  // Closes the room to new players.
  virtual void LockServer() = 0;
};

}  // namespace bh
