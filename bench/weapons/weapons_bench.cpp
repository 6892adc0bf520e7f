// One shot of the eight-pellet shotgun through a corridor of surfaces:
// casting, sorting and resolving the hits (pools full, so no objects made).
#include <benchmark/benchmark.h>

#include "platform/engine/context.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "weapons/local_bullet_interaction.h"
#include "core/local_object_pooler.h"
#include "weapons/weapon_shoot.h"

namespace {

// A gun and a row of walls along +z, set up so that the timed loop only casts and resolves hits.
struct Range {
  bh::engine::GameContext context{"bench"};
  bh::WeaponShoot* gun = nullptr;

  explicit Range(int surfaces) {
    context.log().setEcho(false);
    // The template builds nothing, so a pooled object costs as little as possible; the pool uses
    // it for both holes and hit effects.
    context.templates().add("Hole", [](bh::engine::GameObject&) {});
    {
      // Held only to the end of this block: the pool's and the gun's fields are set before it is
      // released.
      auto deferred = context.deferActivation();
      auto& pool = context.createObject("Pool").addComponent<bh::LocalObjectPooler>();
      pool.bulletHole = pool.hitEffect = "Hole";
      pool.hitEffectWillGrow = false;
      auto& camera = context.createObject("PlayerCamera");
      camera.setTag("PlayerCamera");
      gun = &context.createObject("Gun").addComponent<bh::WeaponShoot>();
      gun->bulletsPerShot = 8;
      gun->hipfireSpread = 0.1f;
    }
    for (int i = 0; i < surfaces; ++i) {
      auto& wall = context.createObject("Wall");
      wall.setTag("Env");
      // Walls stand 0.9 apart from z = 2, so ten of them end at 10.1 and a hundred at 91.1.
      wall.transform().setPosition({0, 0, 2.f + static_cast<float>(i) * 0.9f});
      wall.addComponent<bh::physics::BoxCollider>().setSize({6, 6, 0.1f});
    }
    context.step(2);
  }
};

void BM_ShotgunShot(benchmark::State& state) {
  Range range(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Pellets are cast one by one, so this count, bulletsPerShot and the item count below must
    // change together.
    for (int pellet = 0; pellet < 8; ++pellet) {
      auto hits = range.gun->CastPellet();
      bh::LocalBulletInteraction::Hit(range.context, hits, 40.f, 1.5f, 25.f, false);
      benchmark::DoNotOptimize(hits.data());
    }
  }
  // Items are pellets, not shots: the reported rate is eight times the shots per second.
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_ShotgunShot)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
