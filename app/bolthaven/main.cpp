// The game's executable: parses the command line and starts the game.
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <iostream>
#include <optional>

#include "app/game/match_runner.h"
#include "app/game/remote_runner.h"
#include "app/game/run_windowed.h"
#include "app/game/server_address.h"
#include "bolthaven/version.h"
#include "platform/engine/log.h"
#include "platform/store/data_dir.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_demo.h"

namespace {

// A played session's log, for a bug report: bolthaven.log in the state
// folder, rotated at 5 MiB with two older files kept.
void openLogFile() {
  constexpr std::size_t kMaxBytes = 5 * 1024 * 1024;
  constexpr std::size_t kKeptFiles = 2;
  const std::filesystem::path dir = bh::store::defaultStateDir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string error;
  if (ec || !bh::engine::Log::copyToFile(dir / "bolthaven.log", kMaxBytes, kKeptFiles, &error))
    std::cerr << "no log file in " << dir.string() << ": " << (ec ? ec.message() : error) << "\n";
  else
    spdlog::info("Bolthaven {} logs to {}", bh::kGameVersion, (dir / "bolthaven.log").string());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bolthaven: a first-person online co-op survival shooter"};
  app.set_version_flag("--version", std::string(bh::kGameVersion));
  // Renders a test scene without any display and writes it as a PNG.
  std::string screenshot, size = "1280x720";
  int frames = 3;
  app.add_option("--screenshot", screenshot, "Write a PNG of the test scene to FILE and exit")->type_name("FILE");
  app.add_option("--frames", frames, "Frames to run before the screenshot")->check(CLI::Range(1, 100000));
  app.add_option("--size", size, "Screenshot size WxH")->type_name("WxH");
  // Shows every interface widget; with --screenshot writes it as a PNG instead.
  bool uiDemo = false;
  app.add_flag("--ui-demo", uiDemo, "Show the interface toolkit's demo screen (with --screenshot: write a PNG of it)");
  // The game in a window with the embedded server (the default).
  bh::game::WindowedOptions windowed;
  auto* mapOption = app.add_option("--map", windowed.map, "The map to play")->capture_default_str();
  app.add_option("--seed", windowed.seed, "Seed of the game's random numbers")->capture_default_str();
  app.add_flag("--fullscreen", windowed.fullscreen, "Start in full screen");
  app.add_flag("--windowed", windowed.keepWindowed, "Stay in a window whatever the render resolution setting");
  // A running bolthaven-server instead of the embedded one: players there share a room.
  app.add_option("--server", windowed.server,
                 "Play on the running bolthaven-server at HOST:PORT: the first player creates the room, later ones join it "
                 "(with --headless: the match clients join it and play on real time)")
      ->type_name("HOST:PORT");
  app.add_option("--room", windowed.room, "The room to create or join on --server (default: the map's name)")
      ->type_name("NAME");
  // The match without a window: N clients on the game clock, faster than real time.
  bool headless = false;
  bh::game::RunnerOptions run;
  glm::ivec2 shotSize{1280, 720};
  app.add_flag("--no-bots", [&run](std::int64_t) { run.bots = false; },
               "Headless players stand still instead of being played by bots");
  app.add_flag("--headless", headless, "Run the match without a window, faster than real time, and print its rounds");
  app.add_option("--clients", run.clients, "Clients of a headless match")->check(CLI::Range(1, 4))->capture_default_str();
  // Bot players: the clients of a headless match, or team-mates who join the person's match in a window.
  int bots = 0;
  app.add_option("--bots", bots, "Bot players: a headless match's clients, or team-mates in the windowed game")
      ->check(CLI::Range(0, 4));
  app.add_option("--until-round", run.untilRound, "A headless match stops once it has reached this round")
      ->check(CLI::PositiveNumber);
  std::string view = "room";
  app.add_option("--view", view, "Whose view a headless --screenshot shows: room (the map's camera) or player")
      ->check(CLI::IsMember({"room", "player"}))
      ->capture_default_str();
  app.add_option("--max-seconds", run.maxSeconds, "Game seconds a headless match runs at most")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--benchmark-frames", windowed.benchmarkFrames,
                 "With --map: time this many frames of play after the warm-up, log their median and 99th percentile "
                 "and quit")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--benchmark-warmup", windowed.benchmarkWarmupFrames,
                 "Frames of play before --benchmark-frames starts timing")
      ->check(CLI::Range(0, 1000000))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::optional<bh::game::ServerAddress> remote;
  if (!windowed.server.empty()) {
    std::string error;
    remote = bh::game::parseServerAddress(windowed.server, &error);
    if (!remote) {
      std::cerr << "--server: " << error << "\n";
      return 2;
    }
    if (headless && !screenshot.empty()) {
      std::cerr << "--screenshot: a headless match on --server draws no picture\n";
      return 2;
    }
  } else if (!windowed.room.empty()) {
    std::cerr << "--room: names a room on --server HOST:PORT\n";
    return 2;
  }

  if (headless && bots > 0) {
    run.clients = bots;
    run.bots = true;
  }
  if (!headless && bots > 3) {
    std::cerr << "--bots: a room holds four players, so at most 3 bots join you\n";
    return 2;
  }
  windowed.bots = bots;
  windowed.directMap = mapOption->count() > 0;
  if (windowed.benchmarkFrames > 0 && (!windowed.directMap || headless)) {
    std::cerr << "--benchmark-frames: times the windowed game on a --map\n";
    return 2;
  }
  if (headless) {
    run.map = windowed.map;
    run.seed = windowed.seed;
    // With --screenshot: a picture of the match's last frame, drawn offscreen.
    run.screenshot = screenshot;
    run.screenshotView = view == "player" ? bh::game::RunnerOptions::View::Player : bh::game::RunnerOptions::View::Room;
    if (!bh::render::parseSize(size, &shotSize)) {
      std::cerr << "--size must look like 1280x720, got '" << size << "'\n";
      return 2;
    }
    run.screenshotWidth = shotSize.x;
    run.screenshotHeight = shotSize.y;
    // On --server the clients join the room there and play on real time.
    const bh::game::RunnerResult result =
        remote ? bh::game::runRemoteHeadlessMatch(run, *remote, windowed.room.empty() ? run.map : windowed.room,
                                                  std::cout)
               : bh::game::runHeadlessMatch(run, std::cout);
    if (!result.ok) {
      std::cerr << "the match did not run: " << result.error << "\n";
      return 1;
    }
    std::cout << bh::game::summaryJson(result) << std::endl;
    if (!screenshot.empty() && !result.screenshotWritten) {
      std::cerr << result.error << "\n";
      return 1;
    }
    return 0;
  }

  if (uiDemo) {
    bh::ui::UiDemoOptions demo;
    demo.screenshot = screenshot;
    demo.frames = frames;
    if (!bh::render::parseSize(size, &demo.size)) {
      std::cerr << "--size must look like 1280x720, got '" << size << "'\n";
      return 2;
    }
    return bh::ui::runUiDemo(demo);
  }

  // --map with --screenshot: a frame of the windowed game after --frames frames of play.
  if (screenshot.empty() || mapOption->count() > 0) {
    glm::ivec2 windowSize{1280, 720};
    if (!bh::render::parseSize(size, &windowSize)) {
      std::cerr << "--size must look like 1280x720, got '" << size << "'\n";
      return 2;
    }
    windowed.width = windowSize.x;
    windowed.height = windowSize.y;
    if (!screenshot.empty()) {
      windowed.screenshot = screenshot;
      windowed.frames = frames;
    } else {
      openLogFile();
    }
    return bh::game::runWindowed(windowed);
  }

  if (!screenshot.empty()) {
    bh::render::ScreenshotOptions shot;
    shot.path = screenshot;
    shot.frames = frames;
    if (!bh::render::parseSize(size, &shot.size)) {
      std::cerr << "--size must look like 1280x720, got '" << size << "'\n";
      return 2;
    }
    std::string error;
    if (!bh::render::captureTestScene(shot, &error)) {
      std::cerr << "screenshot failed: " << error << "\n";
      return 1;
    }
    spdlog::info("wrote {} ({}x{}, {} frames)", screenshot, shot.size.x, shot.size.y, frames);
    return 0;
  }

  return 0;
}
