#pragma once
// What the match runners read off a client while a match goes on: the
// robots made so far and the client's own score, for the closing summary.
#include "app/game/match_runner.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}

namespace bh {
class PlayerScore;
}

namespace bh::game {

class GameClient;

// Robots that appeared in the context since the last call (each counts once).
int countNewRobots(engine::GameContext& context);

// Follows one client's own score through the match. The match end moves
// the score's total into experience (the total reads 0 after it), so the
// points are the highest total seen.
class ScoreWatch {
 public:
  explicit ScoreWatch(GameClient& client);
  void look();
  ClientRecord record();

 private:
  GameClient* client_;
  engine::Ref<PlayerScore> score_;
  ClientRecord record_;
};

}  // namespace bh::game
