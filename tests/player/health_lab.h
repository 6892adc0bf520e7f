#pragma once
// Finders for the health and revive tests on top of the player lab: player
// objects are tagged "Player" while standing and "DownedPlayer" while down.
#include "tests/player/player_match.h"

namespace bh {
class PlayerHealth;
class ReviveController;
}  // namespace bh

namespace bh::test {

class HealthMatch : public PlayerMatch {
 protected:
  // start(clients), then until every rig has woken (full health).
  void begin(int clients);
  // Client i's copy of the player object owned by client `owner`, standing or down.
  engine::GameObject* playerOn(int i, int owner);
  ReviveController* revive(int i, int owner);
  // Client i's own health (on its rig).
  PlayerHealth* health(int i);
  // Puts client i's own player at p (the capsule follows its transform).
  void place(int i, engine::Vec3 p);
  // Client `reviver` stands next to client `downed`'s player.
  void standNextTo(int reviver, int downed);
  // Client i's own player goes down.
  void knockDown(int i);
  // Client i holds (or lets go of) the revive key.
  void holdRevive(int i, bool hold);
  // Frames until game time reaches `t` (seconds since `from`).
  void runTo(double from, double t) { runFor(from + t - match->gameTime()); }
};

}  // namespace bh::test
