// Frame time of the test scene (300 lit boxes, 20 robots built from
// primitives, 200 particles) at 1280 x 720, offscreen, with the cost split
// between the scene update (game frame without drawing) and the drawing
// (building the frame, rendering and finishing it on the GPU).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/engine/context.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/test_scene.h"
#include "platform/render/window.h"

namespace bh::render {
namespace {

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// Builds the test scene on `renderer`, warms it up (particles reach their
// steady count), then times one frame per iteration.
void runFrames(benchmark::State& state, Renderer& renderer) {
  engine::GameContext ctx("bench");
  ctx.log().setEcho(false);
  RenderWorld& world = RenderWorld::of(ctx);
  world.setRenderer(&renderer);
  buildTestScene(ctx);
  for (int i = 0; i < 90; ++i) ctx.frame(1.0f / 60.0f);
  std::vector<double> total, draw;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ctx.frame(1.0f / 60.0f);
    total.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    draw.push_back(world.lastDrawSeconds());
  }
  world.setRenderer(nullptr);
  std::vector<double> update(total.size());
  for (std::size_t i = 0; i < total.size(); ++i) update[i] = total[i] - draw[i];
  state.counters["frame_median_ms"] = percentile(total, 0.5) * 1e3;
  state.counters["frame_p99_ms"] = percentile(total, 0.99) * 1e3;
  state.counters["update_median_ms"] = percentile(update, 0.5) * 1e3;
  state.counters["draw_median_ms"] = percentile(draw, 0.5) * 1e3;
  state.counters["draw_p99_ms"] = percentile(draw, 0.99) * 1e3;
}

// Offscreen GL; `shadows` from Off to Ultra, `msaa` samples.
void BM_TestSceneFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions wo;
  wo.width = 1280;
  wo.height = 720;
  wo.hidden = true;
  wo.vsync = false;
  std::string why;
  auto window = Window::create(wo, &why);
  if (!window) {
    state.SkipWithError(("no GL context: " + why).c_str());
    return;
  }
  auto renderer = createGlRenderer(*window, &why);
  if (!renderer) {
    state.SkipWithError(why.c_str());
    return;
  }
  QualitySettings q;
  q.shadows = static_cast<ShadowQuality>(state.range(0));
  q.shadowProjection = ShadowProjection::StableFit;
  q.msaaSamples = static_cast<int>(state.range(1));
  renderer->setQuality(q);
  runFrames(state, *renderer);
  state.counters["mesh_draws"] = renderer->stats().meshDraws;
  state.counters["shadow_draws"] = renderer->stats().shadowCasterDraws;
  state.counters["particles"] = renderer->stats().billboards;
}
BENCHMARK(BM_TestSceneFrame)
    ->ArgNames({"shadows", "msaa"})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({3, 4})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same scene headless: what a server or a logic test pays for it.
void BM_TestSceneFrameNullRenderer(benchmark::State& state) {
  auto renderer = createNullRenderer({1280, 720});
  runFrames(state, *renderer);
}
BENCHMARK(BM_TestSceneFrameNullRenderer)->Iterations(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace bh::render
