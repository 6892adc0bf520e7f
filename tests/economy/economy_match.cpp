/*
 * Gives the economy tests short ways to reach a client's player, score, stations and doors, and to
 * act on them. Most lookups start from the local player's rig or from a tagged scene object, and
 * give null while that object is not there. Setting points and requesting a purchase use their
 * lookup's result unchecked, so a test first runs waitForPlayers and asserts that it succeeded.
 */
#include "tests/economy/economy_match.h"

#include <gtest/gtest.h>

#include "core/player_score.h"
#include "economy/obstacle_controller.h"
#include "economy/purchase_controller.h"
#include "economy/world_ui_controller.h"
#include "economy/world_ui_input_controller.h"
#include "platform/engine/context.h"
#include "settings/inputs.h"
#include "weapons/weapon_controller.h"

namespace bh::test {

std::vector<std::string> EconomyMatch::errors() const {
  std::vector<std::string> out = TestLabMatch::errors();
  // The match runs without sounds, so missing clips are expected. Lines are dropped by this text,
  // so a change to the log message would make them count as errors again.
  std::erase_if(out, [](const std::string& line) { return line.find("audio clip not found") != std::string::npos; });
  return out;
}

bool EconomyMatch::waitForPlayers(double maxSeconds) {
  return match().runUntil(
      [&] {
        for (int i = 0; i < match().clientCount(); ++i) {
          engine::GameContext& c = ctx(i);
          WeaponController* w = weapons(c);
          // A single client that is not ready fails the whole poll, and the next one starts again
          // from client 0. Waiting for changingWeapons to clear keeps a test from starting in the
          // middle of a weapon switch.
          if (!w || !w->ActiveWeapon() || w->changingWeapons || !score(c) || !purchases(c)) return false;
        }
        return true;
      },
      maxSeconds);
}

engine::GameObject* EconomyMatch::rig(engine::GameContext& ctx) { return Inputs::shared(ctx).localPlayer.get(); }

PlayerScore* EconomyMatch::score(engine::GameContext& ctx) {
  engine::GameObject* o = ctx.scenes().findWithTag("PlayerScore");
  return o ? o->getComponent<PlayerScore>() : nullptr;
}

PurchaseController* EconomyMatch::purchases(engine::GameContext& ctx) {
  engine::GameObject* r = rig(ctx);
  return r ? r->getComponent<PurchaseController>() : nullptr;
}

WeaponController* EconomyMatch::weapons(engine::GameContext& ctx) {
  engine::GameObject* r = rig(ctx);
  return r ? r->getComponent<WeaponController>() : nullptr;
}

WorldUIInputController* EconomyMatch::stations(engine::GameContext& ctx) {
  engine::GameObject* o = ctx.scenes().findWithTag("WorldUIController");
  return o ? o->getComponent<WorldUIInputController>() : nullptr;
}

WorldUIController* EconomyMatch::canvases(engine::GameContext& ctx) {
  engine::GameObject* o = ctx.scenes().findWithTag("WorldUIController");
  return o ? o->getComponent<WorldUIController>() : nullptr;
}

ObstacleController* EconomyMatch::door(engine::GameContext& ctx, const std::string& id) {
  // Door objects are named by their id, so the id used for buying also finds the door.
  engine::GameObject* o = ctx.scenes().find(id);
  return o ? o->getComponent<ObstacleController>() : nullptr;
}

void EconomyMatch::setPoints(engine::GameContext& ctx, std::int32_t points) {
  PlayerScore* s = score(ctx);
  // ChangePoints takes a difference, not a total: going from 1199 to 1200 passes 1, and going from
  // 5000 to 3000 passes -2000.
  s->ChangePoints(points - s->points);
}

// Enters at the station's purchase event, so no key press, aim or distance to a canvas is
// involved.
void EconomyMatch::request(engine::GameContext& ctx, const std::string& sku) { stations(ctx)->EventRequestPurchase(sku); }

}  // namespace bh::test
