#pragma once
// TestLab on N clients against a real in-process server, with the real
// templates, every client's log captured, and shortcuts to what the
// purchase tests look at.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "tests/content/testlab/testlab_fixture.h"

namespace bh {
class ObstacleController;
class PlayerScore;
class PurchaseController;
class WeaponController;
class WorldUIController;
class WorldUIInputController;
}  // namespace bh

namespace bh::test {

class EconomyMatch : public TestLabMatch {
 public:
  // Without sounds unless asked: most of these tests listen to no clip.
  // `beforeMap` runs for each client (by index) once connected, before the map loads.
  explicit EconomyMatch(int clients, bool withSounds = false,
                        const std::function<void(int, game::GameClient&)>& beforeMap = {})
      : TestLabMatch(clients, withSounds, "TestLab", beforeMap) {}

  // Every error line but the missing sounds.
  std::vector<std::string> errors() const;
  // Runs until every client has its rig, its score and its first gun in hand.
  bool waitForPlayers(double maxSeconds = 20);

  static engine::GameObject* rig(engine::GameContext& ctx);
  static PlayerScore* score(engine::GameContext& ctx);
  static PurchaseController* purchases(engine::GameContext& ctx);
  static WeaponController* weapons(engine::GameContext& ctx);
  static WorldUIInputController* stations(engine::GameContext& ctx);
  static WorldUIController* canvases(engine::GameContext& ctx);
  static ObstacleController* door(engine::GameContext& ctx, const std::string& id);
  // Sets the local score's spendable points.
  static void setPoints(engine::GameContext& ctx, std::int32_t points);
  // A world control asks to buy `sku` on this client.
  static void request(engine::GameContext& ctx, const std::string& sku);
};

}  // namespace bh::test
