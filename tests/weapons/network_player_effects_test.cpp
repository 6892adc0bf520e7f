// A shot another player relayed, on its remote body: a bullet hole and a
// spark from the scene's pools where it hit, and a tracer from the muzzle
// of the weapon model the body shows.
#include "weapons/network_player_effects.h"

#include <gtest/gtest.h>

#include "core/local_object_pooler.h"
#include "platform/engine/context.h"
#include "platform/render/line_renderer.h"
#include "player/network_player_state.h"
#include "player/remote_weapon_link.h"
#include "tests/weapons/weapon_rig.h"

namespace bh {
namespace {

// Counts the relayed shots a weapon model is asked to play.
class CountingModel : public engine::Component, public RemoteWeaponLink {
 public:
  int shots = 0;
  void FireWeapon() override { ++shots; }
};

class RemoteBody : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.log().setEcho(false);
    ctx.templates().add("Test/BulletHole", [](engine::GameObject&) {});
    ctx.templates().add("Test/HitEffect", [](engine::GameObject&) {});
    test::addObjectPool(ctx);
    auto deferred = ctx.deferActivation();
    engine::GameObject& body = ctx.createObject("networkPlayer");
    body.transform().setPosition({5.f, 0.f, 0.f});
    state = &body.addComponent<NetworkPlayerState>();
    effects = &body.addComponent<NetworkPlayerEffects>();
    line = &body.addComponent<render::LineRenderer>();
    line->setEnabled(false);
    for (float length : {0.3f, 0.8f}) {
      engine::GameObject& model = ctx.createObject("Model", &body.transform());
      models.push_back(&model.addComponent<CountingModel>());
      engine::GameObject& muzzle = ctx.createObject("MuzzlePos", &model.transform());
      muzzle.transform().setLocalPosition({0.f, 1.5f, length});
      state->weapons.push_back(engine::makeRef(model));
      state->muzzlePositions.push_back(&muzzle.transform());
    }
  }
  engine::GameContext ctx{"remote body"};
  NetworkPlayerState* state = nullptr;
  NetworkPlayerEffects* effects = nullptr;
  render::LineRenderer* line = nullptr;
  std::vector<CountingModel*> models;
};

TEST_F(RemoteBody, ARelayedShotPlaysOnlyTheShownWeaponModel) {
  ctx.step(1);
  state->FiredWeapon();
  state->ChangeWeapon(2);
  state->FiredWeapon();
  state->FiredWeapon();
  EXPECT_EQ(models[0]->shots, 1);
  EXPECT_EQ(models[1]->shots, 2);
  EXPECT_EQ(state->shotsFired, 3);
}

TEST_F(RemoteBody, ARelayedShotLeavesAHoleASparkAndATracerFromTheShownMuzzle) {
  ctx.step(1);
  EXPECT_EQ(effects->MuzzlePos(), state->muzzlePositions[0]) << "the first weapon is shown at first";
  state->ChangeWeapon(2);
  ASSERT_EQ(effects->MuzzlePos(), state->muzzlePositions[1]);

  const engine::Vec3 point{5.f, 1.5f, 12.f};
  effects->NetworkPlayerHit(point, {0.f, 0.f, -1.f});
  EXPECT_EQ(test::activePooled(ctx, static_cast<int>(ObjectType::Bullethole)), 1);
  EXPECT_EQ(test::activePooled(ctx, static_cast<int>(ObjectType::HitEffect)), 1);
  ASSERT_TRUE(line->enabled());
  EXPECT_LT(glm::distance(line->getPosition(0), engine::Vec3(5.f, 1.5f, 0.8f)), 1e-4f);
  EXPECT_LT(glm::distance(line->getPosition(1), point), 1e-4f);
  ctx.advance(effects->bulletTracerTime + 0.02f);
  EXPECT_FALSE(line->enabled());

  // Closer than minTracerDist: the hole and spark, no tracer.
  effects->NetworkPlayerHit({5.f, 1.5f, 1.5f}, {0.f, 0.f, -1.f});
  EXPECT_EQ(test::activePooled(ctx, static_cast<int>(ObjectType::Bullethole)), 2);
  EXPECT_FALSE(line->enabled());

  // A weapon model without a muzzle draws no tracer.
  state->muzzlePositions.pop_back();
  state->ChangeWeapon(2);
  EXPECT_EQ(effects->MuzzlePos(), nullptr);
  effects->NetworkPlayerHit(point, {0.f, 0.f, -1.f});
  EXPECT_FALSE(line->enabled());
}

}  // namespace
}  // namespace bh
