// Damage kicks the real player rig's camera (ten times a shot's kick) and
// the camera eases back to rest.
#include <gtest/gtest.h>

#include "platform/engine/context.h"
#include "player/player_camera_recoil.h"
#include "player/player_health.h"
#include "settings/inputs.h"
#include "tests/content/testlab/testlab_fixture.h"

namespace bh {
namespace {

TEST(DamageKick, AHitTiltsTheCameraUpAndItRecovers) {
  test::TestLabMatch lab(1, false);
  engine::GameContext& ctx = lab.ctx(0);
  Inputs::Shared& in = Inputs::shared(ctx);
  PlayerHealth* health = nullptr;
  ASSERT_TRUE(lab.match().runUntil(
      [&] {
        engine::GameObject* rig = in.localPlayer.get();
        health = rig ? rig->getComponent<PlayerHealth>() : nullptr;
        return health && health->currentHealth > 0.f;
      },
      30.0));
  PlayerCameraRecoil* recoil = health->playerCamRecoil;
  ASSERT_NE(recoil, nullptr) << "the health of the rig found no camera recoil";
  ASSERT_NE(recoil->weaponCamTransform, nullptr);
  const engine::Quat rest = recoil->restRotation();

  health->TakeDamage(10.f);
  // 0.5 to 2 degrees per unit of multiplier about x, times 10.
  const float kicked = engine::angle(recoil->weaponCamTransform->localRotation() * engine::kForward, rest * engine::kForward);
  EXPECT_GE(kicked, 4.9f);
  EXPECT_LE(kicked, 21.f);
  lab.match().step(120);  // two seconds at seven per second
  const float after = engine::angle(recoil->weaponCamTransform->localRotation() * engine::kForward, rest * engine::kForward);
  EXPECT_LT(after, 0.5f);
}

}  // namespace
}  // namespace bh
