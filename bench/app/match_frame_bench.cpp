// What one frame of a headless match costs: the embedded server and each of
// four bot-played clients on TestLab or YfelCorp, as `bolthaven --headless`
// runs them. The match is played on to a round first (the later the round,
// the more robots), then every frame of the measured stretch is timed piece
// by piece (from round 2 on the players cannot die). Counters: server_us and client_us (mean per frame, client_us
// per client), frame_us (all of them), and the round measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/game/bot_brain.h"
#include "app/game/local_match.h"
#include "core/game_controller.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/path_service.h"
#include "player/player_health.h"
#include "player/players_setup.h"
#include "server/server.h"

namespace {

using namespace bh;
using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Args: the map (0 TestLab, 1 YfelCorp), the round to reach before measuring.
void BM_MatchFrame(benchmark::State& state) {
  const char* map = state.range(0) == 0 ? "TestLab" : "YfelCorp";
  const int round = static_cast<int>(state.range(1));
  game::MatchOptions options;
  options.clients = 4;
  options.seed = 2;
  int bot = 0;
  options.onClientCreated = [&](game::GameClient& c) {
    c.context().log().setEcho(false);
    nav::PathService::of(c.context()).setWorkerThreads(0);
    game::BotBrain::addTo(c.context(), options.seed * 100 + static_cast<std::uint64_t>(++bot));
  };
  game::LocalMatch match(options);
  if (!match.connectAll() || !match.loadMap(map)) {
    state.SkipWithError("the match did not start");
    return;
  }
  engine::GameContext& watched = match.client(0).context();
  bool over = false;
  auto overSub = GameController::shared(watched).onGameOver.subscribe([&] { over = true; });
  match.runUntil([&] { return over || RobotController::CurrentRound(watched) >= 1; }, 60.0);
  if (round > 1) {
    // Bots rarely live to the later rounds; here nobody dies, so the match
    // gets there with the robots those rounds bring.
    for (int i = 0; i < match.clientCount(); ++i)
      if (engine::GameObject* player = PlayersSetup::shared(match.client(i).context()).localPlayer.get())
        if (PlayerHealth* health = player->getComponentInChildren<PlayerHealth>()) health->currentHealth = 1e9f;
  }
  match.runUntil([&] { return over || RobotController::CurrentRound(watched) >= round; }, 900.0);
  if (over) {
    state.SkipWithError("the bots lost before the round");
    return;
  }

  double server = 0, clients = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    match.server().poll(0);
    const auto served = Clock::now();
    for (int i = 0; i < match.clientCount(); ++i) match.client(i).frame(options.frameDt);
    const auto end = Clock::now();
    server += microseconds(served - start);
    clients += microseconds(end - served);
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["server_us"] = server / n;
  state.counters["client_us"] = clients / n / match.clientCount();
  state.counters["frame_us"] = (server + clients) / n;
  state.counters["round"] = RobotController::CurrentRound(watched);
  state.SetLabel(map);
}
BENCHMARK(BM_MatchFrame)
    ->Args({0, 1})
    ->Args({0, 10})
    ->Args({1, 1})
    ->Args({1, 6})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
