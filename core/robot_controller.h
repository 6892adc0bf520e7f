#pragma once
// The round director: numbers the rounds of a match, works out how many
// robots each round holds and how tough and fast they are, paces the
// spawning through the map's spawn points, ends a round once enough robots
// were killed, brings a boss every third round and a special round every
// fifth, and restarts the running round when the room's master client
// changes. It sits on the scene object tagged "Controller", beside the
// spawn-area bookkeeping (MapController) and the player set-up, and has a
// network view for its remote calls.
//
// The master client is the authority: it alone advances the round number,
// starts rounds for everybody (CallStartRound), spawns robots and bosses,
// draws the special round and removes robots. Every client runs the same
// round start and break when the call arrives, counts kills from robot
// deaths and paces the same spawn bookkeeping (only the master's spawn
// points create robots). The master also tells every client which special
// round it drew (ApplySpecialRound), so all of them announce it and apply
// its rules.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::net {
class NetworkView;
struct RpcCall;
}  // namespace bh::net

namespace bh {

class IEventRound;
class MapController;
class PlayersSetupLink;

class RobotController : public engine::Component {
 public:
  struct Shared {
    engine::Ref<RobotController> Instance;
    // Robots killed in the current round, counted on this client.
    std::int32_t killsThisRound = 0;
    // 1 for the first round; 0 before the first round starts.
    std::int32_t currentRound = 0;
    float robotHealthThisRound = 0.f;
    float robotSpeedThisRound = 0.f;
    float BossHealthThisRound = 0.f;
    // From the start of this client's round director until the next round
    // start: this client joined a match in progress and sits out the round.
    bool joinedThisRound = false;
    // false when a round's break begins, true when its fighting phase begins.
    engine::Event<bool> onRoundDataChanged;
  };
  static Shared& shared(engine::GameContext& context);

  static std::int32_t CurrentRound(engine::GameContext& context);
  static void CurrentRound(engine::GameContext& context, std::int32_t round);
  static float RobotHealthThisRound(engine::GameContext& context);
  static float RobotSpeedThisRound(engine::GameContext& context);
  static void RobotSpeedThisRound(engine::GameContext& context, float speed);
  static std::int32_t KillsThisRound(engine::GameContext& context);
  // Adds to the count (a robot's death adds 1).
  static void AddKillsThisRound(engine::GameContext& context, std::int32_t added);

  RobotController();
  ~RobotController() override;

  // Tunables (a map may set other values).
  float spawnDelay = 1.5f;         // seconds between two spawn attempts
  float timeBetweenRounds = 8.f;   // seconds of break before the fighting phase
  std::int32_t maxRobotsAmount = 12;  // no robot is queued while this many are alive
  // Robots to kill in rounds 1, 2, ...; later rounds use the last entry.
  static inline const std::vector<std::int32_t> kDefaultEnemyAmounts{6,  10, 14, 18, 20, 22, 24, 24, 26, 26,
                                                                     28, 28, 30, 32, 34, 36, 36, 38, 38, 40};
  std::vector<std::int32_t> enemyAmountEachRound = kDefaultEnemyAmounts;
  float absoluteRobotHealth = 30000.f;  // upper bound of robotHealthThisRound
  float absoluteRobotSpeed = 6.f;       // upper bound of robotSpeedThisRound

  // The special rounds that can be drawn, in draw order.
  std::vector<std::unique_ptr<IEventRound>> PossibleRoundEvents;

  // The running round, as this client's director keeps it.
  struct RoundState {
    std::int32_t enemyAmountThisRound = 0;  // robots to kill this round
    std::int32_t spawnsThisRound = 0;       // robots queued this round
    std::int32_t latestSpawnerUsed = 0;     // index of the available spawn point to use next
    bool roundActive = false;  // fighting and not yet won
    bool gameOver = false;
    double timeStamp = 0;      // game time after which the next spawn attempt may happen
    float baseRobotSpeed = 0.f;  // saved before a special round changed them
    float baseSpawnDelay = 0.f;
  };
  // The rules of the running round, from the special round in force.
  struct RoundRules {
    std::int32_t PointsHitMultiplier = 1;  // factor on the points for a hit
    bool AllowedToShoot = true;            // false while only melee works
  };
  const RoundState& roundState() const { return round_; }
  const RoundRules& rules() const { return rules_; }
  // The special round in force, or null.
  IEventRound* CurrentEvent() const { return currentEvent_; }
  // For tests and benchmarks that start the director from a given point.
  RoundState& roundStateForTesting() { return round_; }
  RoundRules& rulesForTesting() { return rules_; }

  // The match started (master: starts round 1 for everyone, unless a round
  // has begun already).
  void StartGame();
  // The match is over ("gameover" in the room, or the game-over event):
  // nothing of the round cycle runs any more (no kill check, spawn pacing,
  // fighting phase or round start; the spawn queues are emptied), and a
  // change of master restarts nothing.
  void GameOver();
  // Master: a boss at the object named "BossSpawnLoc".
  void SpawnBoss();
  // Master: every player to scale 0.4, or back to 1.
  void ShrinkPlayers();
  void ResetPlayerScales();
  // Master: draws a special round and has every client apply it.
  void PickRandomEvent();
  // Ends the special round in force, if any, and restores the rules.
  void ClearCurrentEvent();
  // Speed, health and boss health of round `round`.
  void CalculateRobotStats(std::int32_t round);

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onFixedUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool isMaster() const;
  // Partners on the same object, taken in onStart.
  engine::Ref<MapController> mapController_;
  PlayersSetupLink* playersSetup_ = nullptr;
  RoundState round_;
  RoundRules rules_;
  IEventRound* currentEvent_ = nullptr;

  bool matchStarted() const;
  bool roundBegun() const;
  void sendStartRound(std::int32_t round);
  void CallStartRound(std::int32_t round);
  void RPC_SetPlayerScale(float scale, std::int32_t viewID);
  void ApplySpecialRound(std::int32_t index);
  void Break();
  void FightingPhase();
  void MasterChanged();
  void KillCheck();
  void SpawnPacing();
  void DestroyNetworkedRobots();
  void SetPlayerScales(float scale);
  std::int32_t enemyAmountFor(std::int32_t round);

  net::NetworkView* view_ = nullptr;
  engine::CallHandle fightingCall_;
  bool noSpawnPointReported_ = false;
  std::vector<engine::Subscription> rpcSubs_;
  engine::Subscription gameStartedSub_, gameOverSub_, roomPropsSub_, masterSub_;
};

}  // namespace bh
