#pragma once
// The end of a match and the path-finding tick, on the match scene's
// "Controller" object. The master client watches for the moment no player
// stands any more and writes the room property "gameover"; every client
// reacts to that property the same way: "Game Over!", the match's coins and
// best round are paid, and `gameOverDelay` seconds later onGameOver is
// raised. Independently, onPathTick is raised every `updateRate` seconds of
// fixed-step time and drives the robots' choice of target.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class PlayerScore;
class PlayersSetupLink;

class GameController : public engine::Component {
 public:
  struct Shared {
    engine::Event<> onPathTick;
    engine::Event<> onGameOver;
    // The HUD's player indicators and the objects carrying them, index
    // aligned: each indicator adds itself and its object when first active
    // and removes both when disabled.
    std::vector<engine::Ref<engine::GameObject>> indicatorObjs;
    std::vector<engine::Ref<engine::Component>> indicatorComps;
  };
  static Shared& shared(engine::GameContext& context);

  // The local player's score (tagged "PlayerScore") and the player set-up,
  // taken when first active.
  engine::Ref<PlayerScore> playerScore;
  PlayersSetupLink* playersSetup = nullptr;
  float updateRate = 0.8f;     // seconds between two path-finding ticks
  double serverTime = 0;       // fixed-step time summed since the scene started
  double nextUpdate = 0;       // serverTime at which the next tick is due
  bool gameoverReported = false;  // this client, as master, wrote the end
  float gameOverDelay = 2.f;   // seconds from learning of the end to onGameOver
  bool hasAdded = false;       // the coins of this match were paid
  // What this client was paid when hasAdded was set, for reports.
  std::int32_t coinsPaid = 0;
  std::int32_t xpAdded = 0;

  // Pays the match's coins once, then its experience; `penalty` (leaving a
  // running match) cuts the coins, never the experience.
  void AddCoins(bool penalty);
  // The local score's points earned this match become experience.
  void AddXP();
  // Keeps the best round reached on this map.
  void SaveRound();
  // Master: writes "gameover" once the first round began and no player stands.
  void CheckForGameOver();
  // Starts the end on this client if the room says the match is over.
  void TryGameOverProperty();

  void onEnable() override;
  void onStart() override;
  void onFixedUpdate() override;
  void onDisable() override;

 private:
  PlayerScore* localScore();
  void GOloop();
  engine::Routine endOfMatch();

  bool ending_ = false;
  engine::Subscription roomPropsSub_, playerLeftSub_;
};

}  // namespace bh
