#include "app/game/run_windowed.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "app/game/bot_team.h"
#include "app/game/component_catalog.h"
#include "app/game/room_join.h"
#include "app/game/server_address.h"
#include "app/game/desktop_client.h"
#include "app/game/game_client.h"
#include "app/game/required_content.h"
#include "content/audio/sound_bank.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/engine/scene.h"
#include "platform/net/network.h"
#include "platform/render/image_file.h"
#include "platform/render/renderer.h"
#include "platform/store/data_dir.h"
#include "server/embedded_server.h"
#include "settings/ui_inputs.h"

namespace bh::game {

namespace {

// Connection and room set-up run on real time; a server that does not
// answer ends the game with a message instead of a black window forever.
constexpr double kJoinSeconds = 15.0;
// The room's name on the embedded server, where options.room and the map's name are not used for
// it.
constexpr const char* kRoomName = "desktop";

// What the player is told once the map is there.
void onMapLoaded(engine::GameContext& ctx) {
  spdlog::info("playing {}: WASD move, mouse looks, F1 frees or locks the pointer, close the window to quit",
               ctx.scenes().activeScene().name);
  // The match interface locks the pointer when it starts; a map played
  // without that interface is locked here, so the keys play at once.
  if (!ctx.scenes().findObjectOfType<UIInputs>()) Global::SetMouseLocked(ctx, true);
}

// The closing line of --benchmark-frames: the frames after the warm-up.
void logBenchmark(std::vector<double> frameMs, const WindowedOptions& options, const render::Renderer& renderer) {
  const auto warmup = static_cast<std::ptrdiff_t>(std::min<std::size_t>(options.benchmarkWarmupFrames, frameMs.size()));
  std::vector<double> timed(frameMs.begin() + warmup, frameMs.end());
  if (timed.empty()) {
    spdlog::error("benchmark: the map was not played for {} frames", options.benchmarkWarmupFrames);
    return;
  }
  std::sort(timed.begin(), timed.end());
  const glm::ivec2 window = renderer.screenSize();
  const glm::ivec2 render = renderer.renderSize();
  spdlog::info("benchmark {}: {} frames after {} of warm-up, window {}x{}, render {}x{}: median {:.2f} ms, 99th "
               "percentile {:.2f} ms, min {:.2f} ms, max {:.2f} ms",
               options.map, timed.size(), warmup, window.x, window.y, render.x, render.y, timed[timed.size() / 2],
               timed[timed.size() * 99 / 100], timed.front(), timed.back());
}

}  // namespace

int runWindowed(const WindowedOptions& options) {
  content::ComponentRegistry registry;
  registerGameComponents(registry);
  content::ContentLibrary content;
  {
    engine::GameContext loaderLog("content");
    const int failed = content.load(content::ContentLibrary::defaultDirectory(), loaderLog.log());
    if (failed > 0) spdlog::warn("{} content files could not be read", failed);
  }
  if (std::string missing = content.missingRequired(requiredTemplates()); !missing.empty()) {
    spdlog::error("{}", missing);
    return 1;
  }

  // A shared server given with --server, or the embedded one on loopback.
  std::string error;
  const bool remote = !options.server.empty();
  ServerAddress address{"127.0.0.1", 0};
  std::unique_ptr<server::EmbeddedServer> server;
  if (remote) {
    const auto parsed = parseServerAddress(options.server, &error);
    if (!parsed) {
      spdlog::error("--server: {}", error);
      return 1;
    }
    address = *parsed;
  } else {
    server = std::make_unique<server::EmbeddedServer>();
    server::ServerConfig config;
    config.port = 0;
    config.countersIntervalSeconds = 0;
    config.logLevel = server::LogLevel::Warning;
    config.name = "embedded";
    // The player's own machine: nobody to hand the match to, and a long
    // frame (a map loading) must not count as the player having gone.
    config.peerTimeoutMs = 10000;
    // Offline, the leaderboards are this player's own, kept beside the game's stores.
    config.dataDir = (store::defaultDataDir() / "embedded-server").string();
    if (!server->start(config, error)) {
      spdlog::error("the embedded server cannot start: {}", error);
      return 1;
    }
    address.port = server->port();
  }
  const std::string roomName = remote ? (options.room.empty() ? options.map : options.room) : kRoomName;

  const auto started = std::chrono::steady_clock::now();
  const std::vector<content::GeneratedSound> sounds = content::generateGameSounds(options.seed);
  spdlog::info("made {} sounds in {:.0f} ms", sounds.size(),
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());

  ClientOptions clientOptions;
  clientOptions.name = "player";
  // A --map start plays under the profile's name too; through the menu the
  // profile's own first start names a fresh install, as the menu shows it.
  clientOptions.profileName = options.directMap;
  clientOptions.seed = options.seed;
  clientOptions.dataDir = store::defaultDataDir();
  clientOptions.sounds = &sounds;
  clientOptions.realAudio = true;
  // A player's own install: its key belongs in the desktop's keyring.
  clientOptions.keyPlacement = store::InstallKey::Placement::DesktopKeyring;
  GameClient client(content, registry, clientOptions);

  const auto mapInfo = client.context().scenes().scene(options.map);
  if (options.directMap && !mapInfo) {
    std::string known;
    for (const std::string& name : content.mapNames()) known += (known.empty() ? "" : ", ") + name;
    spdlog::error("there is no map '{}' (maps: {})", options.map, known.empty() ? "none" : known);
    return 1;
  }

  DesktopOptions desktopOptions;
  desktopOptions.window.title = options.directMap ? "Bolthaven - " + options.map : "Bolthaven";
  desktopOptions.window.width = options.width;
  desktopOptions.window.height = options.height;
  desktopOptions.window.fullscreen = options.fullscreen;
  // A screenshot has the size that was asked for.
  desktopOptions.keepWindowed = options.keepWindowed || !options.screenshot.empty();
  desktopOptions.sounds = &sounds;
  std::unique_ptr<DesktopClient> desktop = DesktopClient::open(client, desktopOptions, &error);
  if (!desktop) {
    spdlog::error("no window: {}", error);
    return 1;
  }

  net::ConnectSettings connect;
  connect.address = address.host;
  connect.port = address.port;
  std::unique_ptr<BotTeam> bots;
  auto makeBots = [&](const std::string& room) {
    BotTeamOptions team;
    team.bots = options.bots;
    team.seed = options.seed;
    team.address = address.host;
    team.port = address.port;
    team.roomName = room;
    team.sounds = &sounds;
    spdlog::info("{} bot team-mates join the room '{}'", options.bots, room);
    return std::make_unique<BotTeam>(content, registry, team);
  };
  auto lastBotFrame = std::chrono::steady_clock::now();
  auto stepBots = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (bots) bots->frame(std::min(std::chrono::duration<float>(now - lastBotFrame).count(), 0.1f));
    lastBotFrame = now;
  };
  int playedFrames = 0;
  int status = 0;
  std::vector<double> frameMs;  // frame times of play, for the closing line
  auto lastFrame = std::chrono::steady_clock::now();
  auto timeFrame = [&](bool playing) {
    const auto now = std::chrono::steady_clock::now();
    if (playing) frameMs.push_back(std::chrono::duration<double, std::milli>(now - lastFrame).count());
    lastFrame = now;
  };

  if (options.directMap) {
    if (!client.connect(connect)) {
      spdlog::error("cannot connect to {} server at {}:{}", remote ? "the" : "the embedded", address.host,
                    address.port);
      return 1;
    }
    if (remote) spdlog::info("joining the room '{}' on {}:{}", roomName, address.host, address.port);
    RoomJoinOptions joinOptions;
    joinOptions.roomName = roomName;
    joinOptions.mapIndex = mapInfo->buildIndex;
    joinOptions.joinExisting = remote;
    RoomJoin join(client, joinOptions);
    const auto joinStarted = std::chrono::steady_clock::now();
    while (!desktop->closing()) {
      const bool wasPlaying = join.playing();
      join.step();
      if (join.failed()) {
        spdlog::error("{}", join.error());
        status = 1;
        break;
      }
      if (!wasPlaying && join.playing()) {
        if (remote && !join.createdRoom())
          spdlog::info("joined the room '{}', which plays {}", roomName, client.context().scenes().activeScene().name);
        onMapLoaded(client.context());
      }
      if (!join.playing() &&
          std::chrono::duration<double>(std::chrono::steady_clock::now() - joinStarted).count() > kJoinSeconds) {
        spdlog::error("{} did not give us a room with {} in time", remote ? "the server" : "the embedded server",
                      options.map);
        status = 1;
        break;
      }
      if (!desktop->frame()) break;
      if (options.bots > 0 && join.playing() && !bots) bots = makeBots(roomName);
      stepBots();
      timeFrame(join.playing());
      if (join.playing() && options.frames > 0 && ++playedFrames >= options.frames) break;
      if (join.playing() && options.benchmarkFrames > 0 &&
          static_cast<int>(frameMs.size()) >= options.benchmarkWarmupFrames + options.benchmarkFrames) {
        break;
      }
    }
  } else {
    // The menu connects with these settings and finds the rooms.
    client.network().setConnectSettings(connect);
    client.context().scenes().loadScene(engine::kSceneMenu);
    if (remote) spdlog::info("the menu finds rooms on {}:{}", address.host, address.port);
    int shownScene = -1;
    while (!desktop->closing()) {
      if (!desktop->frame()) break;
      engine::GameContext& ctx = client.context();
      const int scene = ctx.scenes().activeScene().buildIndex;
      if (scene != shownScene) {
        shownScene = scene;
        if (scene >= engine::kSceneTestLab) {
          onMapLoaded(ctx);
        } else {
          // Menus are used with the pointer.
          Global::SetMouseLocked(ctx, false);
          spdlog::info("{}: {}", ctx.scenes().activeScene().name,
                       scene == engine::kSceneMenu ? "PLAY joins a room, QUIT or closing the window ends the game"
                                                   : "READY and a map vote; LEAVE goes back to the menu");
        }
      }
      // Bots go wherever the person's room is.
      const net::RoomState* room = client.network().room();
      if (options.bots > 0) {
        if (!bots && room) bots = makeBots(room->name);
        if (bots) bots->follow(room ? room->name : std::string());
      }
      stepBots();
      timeFrame(scene >= engine::kSceneTestLab);
      if (options.frames > 0 && ++playedFrames >= options.frames) break;
    }
  }
  if (options.benchmarkFrames > 0) {
    logBenchmark(frameMs, options, desktop->renderer());
  } else if (frameMs.size() > 10) {
    std::sort(frameMs.begin(), frameMs.end());
    spdlog::info("{} frames of play: median {:.1f} ms, 99th percentile {:.1f} ms", frameMs.size(),
                 frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 99 / 100]);
  }

  if (status == 0 && !options.screenshot.empty()) {
    if (render::writePng(desktop->renderer().readPixels(), options.screenshot, &error)) {
      spdlog::info("wrote {}", options.screenshot);
    } else {
      spdlog::error("screenshot: {}", error);
      status = 1;
    }
  }
  bots.reset();
  // Quitting leaves a running match as the game's own quit does.
  client.context().quit();
  client.frame(1.f / 60.f);
  client.network().disconnect();
  for (int i = 0; i < 3; ++i) client.frame(1.f / 60.f);
  desktop.reset();
  if (server) server->stop("the game was closed");
  return status;
}

}  // namespace bh::game
