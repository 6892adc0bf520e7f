// Cost of the local HUD per frame: its refresh from Inputs in the frame and
// the layout and draw lists of its canvas, with nothing changing and with
// the points and health changing every frame (texts laid out again).
#include <benchmark/benchmark.h>

#include "platform/engine/context.h"
#include "platform/ui/ui_system.h"
#include "settings/inputs.h"
#include "ui/local_hud.h"

namespace bh {
namespace {

void runHud(benchmark::State& state, bool changing) {
  engine::GameContext ctx("bench");
  ctx.log().setEcho(false);
  ui::UiSystem& ui = ui::UiSystem::of(ctx);
  ctx.createObject("LocalUI").addComponent<LocalHUD>();
  Inputs::Shared& in = Inputs::shared(ctx);
  in.localPlayerMaxHealth = 115.f;
  in.localPlayerHealth = 80.f;
  in.localPlayerPoints = 1000;
  ctx.frame(1.f / 60);
  ui.buildDrawLists();  // glyphs baked once
  int i = 0;
  for (auto _ : state) {
    if (changing) {
      in.localPlayerPoints = 1000 + (i % 500) * 10;
      in.localPlayerHealth = static_cast<float>(i % 115);
      ++i;
    }
    ctx.frame(1.f / 60);
    benchmark::DoNotOptimize(ui.buildDrawLists().size());
  }
}

void BM_HudFrameSteady(benchmark::State& state) { runHud(state, false); }
void BM_HudFramePointsAndHealthChanging(benchmark::State& state) { runHud(state, true); }
BENCHMARK(BM_HudFrameSteady);
BENCHMARK(BM_HudFramePointsAndHealthChanging);

}  // namespace
}  // namespace bh
