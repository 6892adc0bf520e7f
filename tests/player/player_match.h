#pragma once
// Clients of one room on a real in-process server, stepped together on the
// game clock, in a small lab built here: a 60 x 60 floor (top at y = 0),
// four spawn points, a jump pad, a void trigger far below, a damage pole,
// the room camera and the game controller, plus a "Player" template made of the player components with the
// children, tags and layers they expect.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/game/local_match.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "player/ammo_purchase_link.h"
#include "player/player_shot_effects_link.h"

namespace bh::engine {
class GameContext;
class GameObject;
}  // namespace bh::engine

namespace bh::test {

// Where the lab puts things.
struct Lab {
  static constexpr engine::Vec3 spawn[4] = {{2, 1, 3}, {6, 1, 3}, {10, 1, 3}, {14, 1, 3}};
  static constexpr engine::Vec3 jumpPad{-20, 0.5f, -20};
  static constexpr engine::Vec3 jumpPadDir{1, 1, 0};
  static constexpr float jumpPadForce = 150.f;
  static constexpr float voidDepth = -30.f;
  static constexpr engine::Vec3 dmgPole{-20, 2, 20};  // a damage pole, 1 x 4 x 1
  static constexpr float reviveReach = 2.f;           // radius of the body's revive trigger
  // Stored on every client before it joins.
  static constexpr int sensitivity = 5;
  static constexpr int sensitivityAiming = 3;
};

// Stand-ins for the rig's purchase controller and the body's shot effects.
class TestAmmoPurchase : public engine::Component, public AmmoPurchaseLink {
 public:
  int calls = 0;
  void GiveAllAmmo() override { ++calls; }
};
class TestShotEffects : public engine::Component, public PlayerShotEffectsLink {
 public:
  std::vector<engine::Vec3> points;
  void NetworkPlayerHit(engine::Vec3 hitPoint, engine::Vec3) override { points.push_back(hitPoint); }
};

// Adds the lab scene (as "TestLab") and the templates to a client.
void installLab(game::GameClient& client);

class PlayerMatch : public ::testing::Test {
 protected:
  // N clients in one room, in the lab, before the match starts.
  void openLab(int clients, const std::function<void(game::GameClient&)>& prepare = {});
  // The same, then until each client has its own player object.
  void start(int clients, const std::function<void(game::GameClient&)>& prepare = {});
  game::GameClient& client(int i) { return match->client(i); }
  engine::GameContext& ctx(int i);
  void step(int frames = 1) { match->step(frames); }
  void runFor(double seconds);
  bool runUntil(const std::function<bool()>& pred, double maxSeconds) { return match->runUntil(pred, maxSeconds); }

  // This client's own player object (root), or null.
  engine::GameObject* ownPlayer(int i);
  // The copy on client `i` of the player owned by actor `owner`, or null.
  engine::GameObject* copyOf(int i, int32_t owner);
  int32_t actor(int i);
  // Player objects client i has (its own and the copies).
  int playerObjects(int i);

  std::unique_ptr<game::LocalMatch> match;
};

}  // namespace bh::test
