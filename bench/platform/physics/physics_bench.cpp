// Ray casts through a corridor of 100 colliders, and the character mover's
// cost per move, through the engine components.

#include <benchmark/benchmark.h>

#include "platform/engine/context.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace {

using namespace bh;
using engine::Vec3;

// 100 thin boxes across a corridor along +z, one unit apart, with walls.
void buildCorridor(engine::GameContext& ctx) {
  for (int i = 0; i < 100; ++i) {
    auto& o = ctx.createObject("Panel");
    o.transform().setPosition({0, 1, 2.f + i});
    o.addComponent<physics::BoxCollider>().setSize({2, 2, 0.1f});
  }
  for (float x : {-2.f, 2.f}) {
    auto& wall = ctx.createObject("Wall");
    wall.transform().setPosition({x, 1, 52});
    wall.addComponent<physics::BoxCollider>().setSize({0.2f, 3, 104});
  }
  auto& floor = ctx.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 52});
  floor.addComponent<physics::BoxCollider>().setSize({4, 1, 104});
}

void BM_RaycastAllThrough100(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  buildCorridor(ctx);
  auto& physics = physics::Physics::of(ctx);
  physics.syncTransforms();
  size_t hits = 0;
  for (auto _ : state) {
    auto all = physics.raycastAll({0, 1, 0}, {0, 0, 1}, 200.f);
    hits += all.size();
    benchmark::DoNotOptimize(all.data());
  }
  state.counters["hits_per_ray"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RaycastFirstHit(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  buildCorridor(ctx);
  auto& physics = physics::Physics::of(ctx);
  physics.syncTransforms();
  physics::RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.raycast({0, 1, 0}, {0, 0, 1}, hit, 200.f));
  }
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SortHundredHits(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  buildCorridor(ctx);
  auto all = physics::Physics::of(ctx).raycastAll({0, 1, 0}, {0, 0, 1}, 200.f);
  for (auto _ : state) {
    auto copy = all;
    physics::sortByDistance(copy);
    benchmark::DoNotOptimize(copy.data());
  }
}

// One mover walking along the corridor floor beside the panels' row,
// sliding along the wall: the cost of one move() (sweeps, slide, step).
void BM_CharacterMove(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  auto& floor = ctx.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<physics::BoxCollider>().setSize({400, 1, 400});
  for (int i = 0; i < 200; ++i) {  // crates to walk among
    auto& crate = ctx.createObject("Crate");
    crate.transform().setPosition({float((i % 20) * 6 - 60), 0.5f, float((i / 20) * 6 - 30)});
    crate.addComponent<physics::BoxCollider>();
  }
  auto& wall = ctx.createObject("Wall");
  wall.transform().setPosition({0, 1.5f, 2.f});
  wall.addComponent<physics::BoxCollider>().setSize({400, 3, 1});
  auto& mover = ctx.createObject("Mover");
  mover.transform().setPosition({0, 1, 0});
  auto& cc = mover.addComponent<physics::CharacterController>();
  ctx.step(1, 0.02f);
  const Vec3 motion{0.1f, -0.2f, 0.1f};  // diagonally into the wall, with gravity
  int n = 0;
  for (auto _ : state) {
    cc.move(motion);
    if (++n % 1000 == 0) mover.transform().setPosition({0, 1, 0});
  }
  state.counters["grounded"] = cc.isGrounded() ? 1 : 0;
}

BENCHMARK(BM_RaycastAllThrough100);
BENCHMARK(BM_RaycastFirstHit);
BENCHMARK(BM_SortHundredHits);
BENCHMARK(BM_CharacterMove);

}  // namespace
