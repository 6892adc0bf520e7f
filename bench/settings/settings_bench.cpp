// Cost of the settings and input work a client does: one setting change
// (store round trips, log line, the event to its consumers that re-read the
// store), the first-run initialisation, and one frame of the virtual E-key
// pointer over a HUD and world buttons.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/client_stores.h"
#include "core/global.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/store/scratch_dir.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/virtual_mouse_click.h"

namespace {

using bh::SettingsController;
using bh::SettingsList;
using bh::UPlayerPrefs;

struct Client {
  Client() {
    context.log().setEcho(false);
    bh::openClientStores(context, dir.path());
  }
  bh::store::ScratchDir dir{"bench-settings"};
  bh::engine::GameContext context{"bench"};
};

// A change with the fourteen consumers of the settings event each re-reading
// one value, as the game's consumers do.
void BM_ChangeSettingWithConsumers(benchmark::State& state) {
  Client client;
  auto& ctx = client.context;
  UPlayerPrefs::SetBool(ctx, SettingsController::not_first_time_key, true);
  UPlayerPrefs::SetBool(ctx, SettingsController::not_first_time_two_key, true);
  auto& settings = ctx.createObject("Settings").addComponent<SettingsController>();
  ctx.step();
  std::vector<bh::engine::Subscription> consumers;
  std::int64_t sum = 0;
  for (int i = 0; i < 14; ++i)
    consumers.push_back(SettingsController::shared(ctx).onSaveSettings.subscribe(
        [&] { sum += UPlayerPrefs::GetInt(ctx, SettingsList::target_fps_key); }));
  for (auto _ : state) settings.ChangeTargetFps(15);
  benchmark::DoNotOptimize(sum);
}

void BM_FirstRunInitialisation(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto client = std::make_unique<Client>();
    client->context.createObject("Settings").addComponent<SettingsController>();
    state.ResumeTiming();
    client->context.step();  // onStart: the whole first run
    state.PauseTiming();
    client.reset();
    state.ResumeTiming();
  }
}

// One engine frame over `range(0)` buttons spread over screen canvases (one
// in ten under the centre), with the virtual pointer (range(1) = 1, E idle)
// or without it (0: the interface's own layout, the baseline).
void BM_VirtualPointerFrame(benchmark::State& state) {
  bh::engine::GameContext ctx("bench");
  ctx.log().setEcho(false);
  bh::ui::UiSystem& ui = bh::ui::UiSystem::of(ctx);
  ui.setScreenSize({1280, 720});
  ui.setInputSource([] { return bh::ui::UiInputFrame{}; });
  const int buttons = static_cast<int>(state.range(0));
  for (int c = 0; c < 4; ++c) {
    auto& canvas = bh::ui::createScreenCanvas(ctx, "Canvas" + std::to_string(c), c);
    for (int i = c; i < buttons; i += 4) {
      const glm::vec2 at = i % 10 == 0 ? glm::vec2{0, 0} : glm::vec2{float(i % 50) * 20 - 500, float(i % 30) * 20 - 300};
      bh::ui::createButton(canvas.gameObject(), "Button" + std::to_string(i), bh::ui::at(at, {60, 30}), "B");
    }
  }
  if (state.range(1)) ctx.createObject("Player").addComponent<bh::VirtualMouseClick>();
  bh::Global::SetMouseLocked(ctx, true);
  ctx.step();
  for (auto _ : state) ctx.step();
  state.SetItemsProcessed(state.iterations() * buttons);
}

BENCHMARK(BM_ChangeSettingWithConsumers);
BENCHMARK(BM_FirstRunInitialisation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VirtualPointerFrame)
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->ArgNames({"buttons", "pointer"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
