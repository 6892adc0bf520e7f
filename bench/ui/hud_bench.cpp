// Cost of the in-match HUD per frame, the real "LocalUI" template on one
// client: every part's frame (UIController, crosshair, tags, clock, counter)
// and the layout and draw lists of its canvas; steady, with the points and
// health changing every frame, with three team-mates tagged, and with the
// options panel and scoreboard sliding.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/game/component_catalog.h"
#include "app/game/game_client.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "core/game_controller.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "settings/inputs.h"
#include "settings/settings_list.h"
#include "ui/indicator_component.h"
#include "ui/indicators.h"
#include "ui/ui_controller.h"

namespace bh {
namespace {

enum class Load { NoHud, Steady, Changing, ThreeTags, Sliding };

void runHud(benchmark::State& state, Load load) {
  content::ComponentRegistry registry;
  game::registerGameComponents(registry);
  content::ContentLibrary content;
  engine::GameContext loaderLog("content");
  loaderLog.log().setEcho(false);
  content.load(content::ContentLibrary::defaultDirectory(), loaderLog.log());
  game::GameClient client(content, registry, {});
  engine::GameContext& ctx = client.context();
  ctx.log().setEcho(false);
  UPlayerPrefs::SetBool(ctx, SettingsList::player_indicators_key, true);
  UPlayerPrefs::SetBool(ctx, SettingsList::fps_counter_key, true);
  UPlayerPrefs::SetBool(ctx, SettingsList::local_time_key, true);
  engine::GameObject* hud = load == Load::NoHud ? &ctx.createObject("Empty") : ctx.templates().instantiate("LocalUI");
  if (!hud) {
    state.SkipWithError("no LocalUI template");
    return;
  }
  if (load == Load::ThreeTags) {
    engine::GameObject& eye = ctx.createObject("Eye");
    eye.addComponent<render::Camera>();
    hud->getComponent<Indicators>()->SetPlayerCam(eye);
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& mate = ctx.createObject("Mate");
      mate.transform().setPosition({-2.f + 2.f * static_cast<float>(i), 0.f, 8.f});
      mate.addComponent<IndicatorComponent>();
    }
  }
  ui::UiSystem& ui = ui::UiSystem::of(ctx);
  Inputs::Shared& in = Inputs::shared(ctx);
  in.localPlayerMaxHealth = 115.f;
  in.localPlayerHealth = 80.f;
  in.localPlayerPoints = 1000;
  client.frame(1.f / 60);
  client.frame(1.f / 60);
  ui.buildDrawLists();  // glyphs baked once
  UIController* controller = hud->getComponent<UIController>();
  int i = 0;
  for (auto _ : state) {
    if (load == Load::Changing) {
      in.localPlayerPoints = 1000 + (i % 500) * 10;
      in.localPlayerHealth = static_cast<float>(i % 115);
    }
    if (load == Load::Sliding && i % 60 == 0) controller->ShowHideOptions(!UIController::OptionsEnabled(ctx));
    ++i;
    client.frame(1.f / 60);
    benchmark::DoNotOptimize(ui.buildDrawLists().size());
  }
}

// The same client's frame without a HUD, to tell the HUD's share.
void BM_ClientFrameWithoutHud(benchmark::State& state) { runHud(state, Load::NoHud); }
void BM_HudFrameSteady(benchmark::State& state) { runHud(state, Load::Steady); }
void BM_HudFramePointsAndHealthChanging(benchmark::State& state) { runHud(state, Load::Changing); }
void BM_HudFrameThreeTeamMatesTagged(benchmark::State& state) { runHud(state, Load::ThreeTags); }
void BM_HudFrameOptionsPanelSliding(benchmark::State& state) { runHud(state, Load::Sliding); }
BENCHMARK(BM_ClientFrameWithoutHud);
BENCHMARK(BM_HudFrameSteady);
BENCHMARK(BM_HudFramePointsAndHealthChanging);
BENCHMARK(BM_HudFrameThreeTeamMatesTagged);
BENCHMARK(BM_HudFrameOptionsPanelSliding);

}  // namespace
}  // namespace bh
