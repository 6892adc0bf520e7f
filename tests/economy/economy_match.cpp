#include "tests/economy/economy_match.h"

#include <cstdlib>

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

EconomyMatch::EconomyMatch(int clients) {
  game::MatchOptions options;
  options.clients = clients;
  options.onClientCreated = [this](game::GameClient& c) {
    c.context().log().setEcho(std::getenv("BH_TEST_ECHO") != nullptr);
    logs_.push_back(std::make_unique<engine::CapturedLog>(c.context().log()));
  };
  match_ = std::make_unique<game::LocalMatch>(options);
  EXPECT_TRUE(match_->connectAll());
  EXPECT_TRUE(match_->loadMap("TestLab"));
}

EconomyMatch::~EconomyMatch() {
  match_.reset();
  logs_.clear();
}

std::vector<std::string> EconomyMatch::errors() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < logs_.size(); ++i)
    for (const std::string& line : logs_[i]->texts(engine::LogLevel::Error))
      // These clients are made without sounds on purpose.
      if (line.find("audio clip not found") == std::string::npos) out.push_back("client" + std::to_string(i + 1) + ": " + line);
  return out;
}

bool EconomyMatch::waitForPlayers(double maxSeconds) {
  return match_->runUntil(
      [&] {
        for (int i = 0; i < match_->clientCount(); ++i) {
          engine::GameContext& c = ctx(i);
          WeaponController* w = weapons(c);
          if (!w || !w->ActiveWeapon() || w->changingWeapons || !score(c) || !purchases(c)) return false;
        }
        return true;
      },
      maxSeconds);
}

void EconomyMatch::runFor(double seconds) {
  const double end = match_->gameTime() + seconds;
  match_->runUntil([&] { return match_->gameTime() >= end - 1e-9; }, seconds + 1.0);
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
  engine::GameObject* o = ctx.scenes().find(id);
  return o ? o->getComponent<ObstacleController>() : nullptr;
}

void EconomyMatch::setPoints(engine::GameContext& ctx, std::int32_t points) {
  PlayerScore* s = score(ctx);
  s->ChangePoints(points - s->points);
}

void EconomyMatch::request(engine::GameContext& ctx, const std::string& sku) { stations(ctx)->EventRequestPurchase(sku); }

}  // namespace bh::test
