#pragma once
// The player set-up of a match scene, on the "Controller" object beside the
// round director: the spawn slots, the timed start of the match, the
// creation, respawn and removal of this client's player object and HUD, and
// the locks on spawning and on the room.
//
// Start: when first active spawning is locked and the master hands out spawn
// slots (player property "sp", 0, 1, ... in player-list order, again whenever
// a player enters or leaves); three seconds later the master writes the room
// property "started" (once: a later master that finds it writes nothing, and
// a client that becomes master after its own three seconds writes it if
// nobody did). Every client in the room when it is written runs StartGame
// once: it unlocks spawning, creates its "Player" on the room at its slot's
// spawn point and its local "LocalUI", and raises onGameStarted. A client
// that finds it already written joined a running match. A player without objects (bled out, or joined during a
// round) is created at the start of the next break, when the round director
// has unlocked spawning.
#include <cstdint>
#include <vector>

#include "core/players_setup_link.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::net {
class NetworkView;
}

namespace bh {

class PlayersSetup : public engine::Component, public PlayersSetupLink {
 public:
  struct Shared {
    engine::Ref<engine::GameObject> localPlayer;    // this client's player object
    engine::Ref<engine::GameObject> localPlayerUI;  // its HUD ("LocalUI")
    engine::Ref<engine::GameObject> scoreManager;   // this client's "ScoreManager"
    bool spawningIsLocked = false;                  // no player object is created while set
    engine::Event<> onGameStarted;                  // once per client, when the match starts
  };
  static Shared& shared(engine::GameContext& context);
  static bool SpawningIsLocked(engine::GameContext& context);
  static void SpawningIsLocked(engine::GameContext& context, bool locked);

  struct SpawnPoint {
    engine::Vec3 position{0.f};
    engine::Quat rotation{1.f, 0.f, 0.f, 0.f};
  };

  static constexpr float kStartDelay = 3.f;  // seconds from the scene's start to "StartGame"
  static constexpr const char* kSpawnSlotKey = "sp";

  // One per spawn slot; index = slot.
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;

  // PlayersSetupLink (the round director).
  engine::Event<>& GameStartedEvent() override;
  void LockSpawning(bool lock) override;
  // Master: closes the room to new players.
  void LockServer() override;

  // Master: player property "sp" := i for the i-th player of the room.
  void SetPlayerSpawn();
  // Master: writes "started" unless the room has it.
  void CallStart();
  // The match started (the room's "started" arrived); once per client.
  void StartGame();
  // Creates the player object (on the room) and the HUD when allowed and missing.
  void InstantiatePlayerObjects();
  // Handler of the round director's onRoundDataChanged: a break (false)
  // recreates a player who has no objects.
  void NewRound(bool roundStarted);
  // The spawn point of this client's slot (slot 0 without "sp").
  SpawnPoint GetSpawnPoint();
  // Puts this client's player object back on its spawn point (rotation kept).
  void ResetPlayerPos();
  // Removes the player object everywhere and the HUD here.
  void DestroyPlayerObjects();

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  bool isMaster() const;
  bool roomSaysStarted() const;

  bool started_ = false;    // StartGame ran, or this client joined a started match
  bool startDue_ = false;   // this client's own start time has passed
  bool missingSpawnPointsReported_ = false;
  engine::Subscription roundSub_, enteredSub_, leftSub_, masterSub_, roomPropsSub_;
};

}  // namespace bh
