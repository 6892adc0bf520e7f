// TestLab's jump pads land where they aim and its chasm drops into the void,
// which puts the player back on its spawn point.
#include <gtest/gtest.h>

#include "platform/engine/context.h"
#include "player/players_setup.h"
#include "tests/content/testlab/testlab_fixture.h"

namespace bh::test {
namespace {

struct Landing {
  const char* what;
  engine::Vec3 start;    // where the player is put
  engine::Vec3 lo, hi;   // the box its feet must end in
};

TEST(TestLabFeatures, PadsThrowOntoTheirLedgesAndTheChasmLeadsBackToTheSpawn) {
  TestLabMatch lab(1, false);
  ASSERT_TRUE(lab.match().runUntil([&] { return PlayersSetup::shared(lab.ctx(0)).localPlayer.get() != nullptr; }, 6.0));
  engine::GameObject* player = PlayersSetup::shared(lab.ctx(0)).localPlayer.get();
  const engine::Vec3 spawn = lab.ctx(0).scenes().find("PlayerSpawn0")->transform().position();
  const Landing cases[] = {
      // The atrium pad, from its middle, onto the catwalk deck.
      {"atrium pad", {5.0f, 0.1f, -0.5f}, {8.0f, 2.3f, -5.0f}, {13.8f, 2.8f, 4.0f}},
      // The hangar pad, over the chasm onto the far floor.
      {"hangar pad", {22.0f, 0.1f, 22.5f}, {14.f, -0.1f, 30.5f}, {42.f, 0.5f, 42.f}},
      // Into the chasm: the void puts the player back where it started.
      {"chasm", {22.0f, 0.5f, 28.0f}, spawn - engine::Vec3(0.6f, 0.2f, 0.6f), spawn + engine::Vec3(0.6f, 0.6f, 0.6f)},
  };
  for (const Landing& c : cases) {
    player->transform().setPosition(c.start);
    lab.runFor(4.0);
    const engine::Vec3 p = player->transform().position();
    EXPECT_TRUE(p.x >= c.lo.x && p.y >= c.lo.y && p.z >= c.lo.z && p.x <= c.hi.x && p.y <= c.hi.y && p.z <= c.hi.z)
        << c.what << ": ended at " << p.x << ", " << p.y << ", " << p.z;
  }
}

}  // namespace
}  // namespace bh::test
