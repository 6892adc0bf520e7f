// Frame costs of the engine core. Per-item figures are in the counters
// (time per component, per routine resume, per delayed call).

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"

namespace bh::engine {
namespace {

void perItem(benchmark::State& state, const char* name, int64_t itemsPerIteration) {
  // Shown as seconds per item ("5.1n" is 5.1 ns).
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations() * itemsPerIteration),
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Spinner : Component {
  float angle = 0.f;
  void onUpdate() override { angle += clock().deltaTime; }
};

// One frame with N updating components spread over objects of 4 components.
void BM_ComponentUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameContext ctx;
  ctx.log().setEcho(false);
  ctx.clock().fixedDeltaTime = 1e9f;  // measure onUpdate alone
  for (int i = 0; i < n / 4; ++i) {
    GameObject& go = ctx.createObject("Spinner");
    for (int k = 0; k < 4; ++k) go.addComponent<Spinner>();
  }
  ctx.frame(0.016f);  // start them
  for (auto _ : state) ctx.frame(0.016f);
  perItem(state, "per_component", n);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000);

struct Idle : Component {};

// Components that override no per-frame hook cost (almost) nothing per frame.
void BM_IdleComponents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameContext ctx;
  for (int i = 0; i < n; ++i) ctx.createObject().addComponent<Idle>();
  ctx.frame(0.016f);
  for (auto _ : state) ctx.frame(0.016f);
  perItem(state, "per_component", n);
}
BENCHMARK(BM_IdleComponents)->Arg(10000);

struct FixedSpinner : Component {
  float v = 0.f;
  void onFixedUpdate() override { v += clock().deltaTime; }
};

// A 0.02 s frame: exactly one fixed step over N components.
void BM_FixedUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameContext ctx;
  for (int i = 0; i < n; ++i) ctx.createObject().addComponent<FixedSpinner>();
  ctx.frame(0.02f);
  for (auto _ : state) ctx.frame(0.02f);
  perItem(state, "per_component", n);
}
BENCHMARK(BM_FixedUpdate)->Arg(10000);

Routine everyFrame(int& ticks) {
  for (;;) {
    ++ticks;
    co_await nextFrame();
  }
}

// N running routines, each resumed once per frame.
void BM_RoutineResume(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1e9f;
  int ticks = 0;
  std::vector<Idle*> owners;
  for (int i = 0; i < n / 10; ++i) owners.push_back(&ctx.createObject().addComponent<Idle>());
  for (int i = 0; i < n; ++i) owners[i % owners.size()]->startRoutine(everyFrame(ticks));
  for (auto _ : state) ctx.frame(0.016f);
  perItem(state, "per_resume", n);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

Routine waitLong() { co_await waitSeconds(1e6f); }

// Routines that are waiting but not due: the cost of checking them.
void BM_RoutineWaiting(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1e9f;
  auto& owner = ctx.createObject().addComponent<Idle>();
  for (int i = 0; i < n; ++i) owner.startRoutine(waitLong());
  for (auto _ : state) ctx.frame(0.016f);
  perItem(state, "per_routine", n);
}
BENCHMARK(BM_RoutineWaiting)->Arg(1000);

// Starting a routine and letting it run to its end (frame allocation included).
void BM_RoutineStartToEnd(benchmark::State& state) {
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1e9f;
  auto& owner = ctx.createObject().addComponent<Idle>();
  int ticks = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      owner.startRoutine([](int& t) -> Routine {
        co_await nextFrame();
        ++t;
      }(ticks));
    ctx.frame(0.016f);
  }
  perItem(state, "per_routine", 1000);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_RoutineStartToEnd);

// Scheduling a one-shot delayed call and running it.
void BM_DelayedCallOnce(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1e9f;
  auto& owner = ctx.createObject().addComponent<Idle>();
  int calls = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) owner.invoke([&calls] { ++calls; }, 0.f);
    ctx.frame(0.016f);
  }
  perItem(state, "per_call", n);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_DelayedCallOnce)->Arg(1000);

// N repeating calls due every frame.
void BM_DelayedCallRepeating(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1e9f;
  auto& owner = ctx.createObject().addComponent<Idle>();
  int calls = 0;
  for (int i = 0; i < n; ++i) owner.invokeRepeating([&calls] { ++calls; }, 0.f, 0.f);
  for (auto _ : state) ctx.frame(0.016f);
  perItem(state, "per_call", n);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_DelayedCallRepeating)->Arg(1000);

// Creating and destroying objects with a component, a frame per batch.
void BM_CreateDestroy(benchmark::State& state) {
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1e9f;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      GameObject& go = ctx.createObject("Shot");
      go.addComponent<Spinner>();
      destroy(go);
    }
    ctx.frame(0.016f);
  }
  perItem(state, "per_object", 100);
}
BENCHMARK(BM_CreateDestroy);

}  // namespace
}  // namespace bh::engine
