// Ray casts through a corridor of 100 colliders, and the character mover's
// cost per move, through the engine components.

#include <benchmark/benchmark.h>

#include "platform/engine/context.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace bh;
using engine::Vec3;

// 100 thin boxes across a corridor along +z, one unit apart, with walls.
void buildCorridor(engine::GameContext& ctx) {
  // Panel centres run from z = 2 to z = 101 and each box spans y 0 to 2 and x -1 to 1, so a ray at
  // x = 0, y = 1 along +z crosses every one of them.
  for (int i = 0; i < 100; ++i) {
    auto& o = ctx.createObject("Panel");
    o.transform().setPosition({0, 1, 2.f + i});
    o.addComponent<physics::BoxCollider>().setSize({2, 2, 0.1f});
  }
  // The walls sit at x = -2 and x = 2 with inner faces at 1.9 from the middle, clear of both the
  // panels and the ray, so they add scene content but no hits.
  for (float x : {-2.f, 2.f}) {
    auto& wall = ctx.createObject("Wall");
    wall.transform().setPosition({x, 1, 52});
    wall.addComponent<physics::BoxCollider>().setSize({0.2f, 3, 104});
  }
  // Half the floor's height is 0.5, so its top lies at y = 0, one unit below the ray.
  auto& floor = ctx.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 52});
  floor.addComponent<physics::BoxCollider>().setSize({4, 1, 104});
}

void BM_RaycastAllThrough100(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  buildCorridor(ctx);
  auto& physics = physics::Physics::of(ctx);
  // Syncing before the loop keeps the cost of taking in the newly placed colliders out of the
  // timed casts.
  physics.syncTransforms();
  size_t hits = 0;
  for (auto _ : state) {
    // A length of 200 reaches well past the last panel at z = 101; shortening it below that would
    // drop hits and change what is measured.
    auto all = physics.raycastAll({0, 1, 0}, {0, 0, 1}, 200.f);
    hits += all.size();
    benchmark::DoNotOptimize(all.data());
  }
  // This is the average over all iterations and works as a check on the scene: 100 means that each
  // ray reported each panel once.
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
    // The nearest face is that of the first panel, at z = 2 - 0.05 = 1.95, yet the ray keeps the
    // full length of 200, so its range still covers all the panels.
    benchmark::DoNotOptimize(physics.raycast({0, 1, 0}, {0, 0, 1}, hit, 200.f));
  }
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SortHundredHits(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  buildCorridor(ctx);
  // The hits are collected once, outside the loop, so that no ray cast is timed here.
  auto all = physics::Physics::of(ctx).raycastAll({0, 1, 0}, {0, 0, 1}, 200.f);
  for (auto _ : state) {
    // Sorting works in place, so each iteration needs a fresh copy; without it every pass after
    // the first would sort a list already in order. The copy is part of the measured time.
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
    // Crates form a grid of 20 columns by 10 rows, 6 units apart: i = 25 gives x = 5 * 6 - 60 =
    // -30 and z = 1 * 6 - 30 = -24.
    crate.transform().setPosition({float((i % 20) * 6 - 60), 0.5f, float((i / 20) * 6 - 30)});
    crate.addComponent<physics::BoxCollider>();
  }
  auto& wall = ctx.createObject("Wall");
  // The wall is 1 thick, so the face towards the mover is at z = 1.5, and it runs the whole 400
  // units of the floor.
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
    // At 0.1 along x per move, 1000 moves cover at most 100 units, so this reset keeps the mover
    // on a floor that ends at x = 200. Its cost is timed, spread over 1000 moves.
    if (++n % 1000 == 0) mover.transform().setPosition({0, 1, 0});
  }
  state.counters["grounded"] = cc.isGrounded() ? 1 : 0;
}

// One fixed step of a match-sized scene: 4,000 static map boxes, twelve
// robots (mover and two hit boxes each) walking, ten trigger volumes and a
// few rigid bodies: transform push, simulation, write-back and trigger pass.
void BM_FixedStepOfAMatch(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  auto& floor = ctx.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<physics::BoxCollider>().setSize({300, 1, 300});
  for (int i = 0; i < 4000; ++i) {
    auto& crate = ctx.createObject("Crate");
    // Rows hold 64 crates, 4 units apart, from x = -128 to 124. All coordinates are multiples of
    // 4, which leaves lanes centred 2 units off them for the pads, robots and balls.
    crate.transform().setPosition({float((i % 64) * 4 - 128), 0.5f, float((i / 64) * 4 - 128)});
    crate.addComponent<physics::BoxCollider>();
  }
  for (int i = 0; i < 10; ++i) {
    auto& pad = ctx.createObject("Pad");
    pad.transform().setPosition({float(i * 4 - 20) + 2.f, 1, 2.f});
    auto& c = pad.addComponent<physics::BoxCollider>();
    c.setSize({2, 2, 2});
    c.setTrigger(true);
  }
  std::vector<physics::CharacterController*> robots;
  for (int i = 0; i < 12; ++i) {
    auto& robot = ctx.createObject("Robot");
    // Robots stand at x = -22 to 22 in steps of 4 and pads at -18 to 18, so robots 1 to 10 start
    // at a pad's centre while the first and last start outside.
    robot.transform().setPosition({float(i * 4 - 24) + 2.f, 1, 2.f});
    robots.push_back(&robot.addComponent<physics::CharacterController>());
    for (float y : {0.3f, 0.8f}) {
      // The spheres are children of the robot, so each move also carries two more colliders whose
      // transforms have to be pushed.
      auto& part = ctx.createObject("Hitbox", &robot.transform());
      part.transform().setLocalPosition({0, y, 0});
      part.addComponent<physics::SphereCollider>().setRadius(0.3f);
    }
  }
  for (int i = 0; i < 4; ++i) {
    auto& ball = ctx.createObject("Ball");
    ball.transform().setPosition({float(i * 4 - 8) + 2.f, 3, 6.f});
    ball.addComponent<physics::SphereCollider>();
    ball.addComponent<physics::Rigidbody>();
  }
  auto& physics = physics::Physics::of(ctx);
  physics.world().optimizeBroadphase();
  ctx.step(5, 0.02f);
  int n = 0;
  for (auto _ : state) {
    // The moves are needed to dirty the transforms, but their cost belongs to BM_CharacterMove, so
    // the clock is stopped around them.
    state.PauseTiming();
    // Of every 50 steps, 25 go each way, so the requested motion cancels out and robots do not
    // drift away from their pads, however many iterations run.
    const float sway = (++n % 50) < 25 ? 0.02f : -0.02f;  // back and forth through the pads
    for (auto* r : robots) r->move({sway, -0.2f, 0.f});
    state.ResumeTiming();
    // Calling this directly, rather than through ctx.step(), times the physics pass without the
    // rest of the engine's step.
    physics.afterFixedStep();
  }
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["trigger_pairs"] = static_cast<double>(physics.triggerPairCount());
}

BENCHMARK(BM_FixedStepOfAMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAllThrough100);
BENCHMARK(BM_RaycastFirstHit);
BENCHMARK(BM_SortHundredHits);
BENCHMARK(BM_CharacterMove);

}  // namespace
