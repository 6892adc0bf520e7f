#include "app/game/match_runner.h"

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game/bot_brain.h"
#include "app/game/local_match.h"
#include "app/game/match_watch.h"
#include "app/game/required_content.h"
#include "content/loader/content_library.h"
#include "content/audio/sound_bank.h"
#include "core/game_controller.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/pathfinding/path_service.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "robots/robot_setup.h"

namespace bh::game {

namespace {

std::string seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", t);
  return text;
}

// Draws the client's scene once offscreen through the map's room camera (on
// TestLab moved over the atrium) or the player's eyes and writes it as a PNG.
bool writeMatchPicture(LocalMatch& match, engine::GameContext& ctx, const RunnerOptions& options, std::string& error) {
  render::WindowOptions wo;
  wo.width = options.screenshotWidth;
  wo.height = options.screenshotHeight;
  wo.hidden = true;
  wo.resizable = false;
  wo.vsync = false;
  auto window = render::Window::create(wo, &error);
  if (!window) return false;
  auto renderer = render::createGlRenderer(*window, &error);
  if (!renderer) return false;
  if (options.screenshotView == RunnerOptions::View::Room) {
    render::Camera* room = nullptr;
    for (render::Camera* camera : ctx.scenes().findObjectsOfType<render::Camera>(true)) {
      if (!room && camera->gameObject().compareTag("MainCamera")) room = camera;
      else camera->setEnabled(false);
    }
    if (!room) {
      error = "the map has no room camera";
      return false;
    }
    room->gameObject().setActive(true);
    room->setEnabled(true);
    // TestLab's picture is taken closer in over the atrium; other maps'
    // room cameras are placed on their start areas already.
    if (options.map == "TestLab") {
      room->transform().setPosition({-3.f, 13.f, -21.f});
      room->transform().setRotation(engine::lookRotation(engine::Vec3(3.f, -13.f, 23.f)));
    }
    // The room's view is nobody's screen: the first client's HUD stays off it.
    for (ui::Canvas* canvas : ctx.scenes().findObjectsOfType<ui::Canvas>())
      if (!canvas->worldSpace()) canvas->setEnabled(false);
  } else {
    engine::GameObject* eye = ctx.scenes().findWithTag("PlayerCamera");
    if (!eye || !eye->activeInHierarchy()) {
      error = "the first client has no player on the field";
      return false;
    }
  }
  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(renderer.get());
  world.setWindow(window.get());
  match.step(2);
  const render::Image image = renderer->readPixels();
  world.setRenderer(nullptr);
  world.setWindow(nullptr);
  return render::writePng(image, options.screenshot, &error);
}

}  // namespace

std::string summaryJson(const RunnerResult& r) {
  nlohmann::ordered_json j = {{"map", r.map}, {"round", r.round}, {"robots_spawned", r.robotsSpawned},
                      {"seconds", std::round(r.seconds * 100.0) / 100.0}};
  j["game_over"] = r.gameOver;
  j["doors_opened"] = r.doorsOpened;
  j["clients"] = nlohmann::ordered_json::array();
  for (const ClientRecord& c : r.clients)
    j["clients"].push_back(nlohmann::ordered_json{{"name", c.name}, {"points", c.points}, {"kills", c.kills},
                                                  {"revives", c.revives}, {"coins_paid", c.coinsPaid},
                                                  {"xp_added", c.xpAdded}});
  return j.dump();
}

RunnerResult runHeadlessMatch(const RunnerOptions& options, std::ostream& out) {
  RunnerResult result;
  result.map = options.map;
  std::vector<content::GeneratedSound> sounds;
  MatchOptions mo;
  mo.clients = options.clients;
  mo.seed = options.seed;
  if (options.sounds) {
    sounds = content::generateGameSounds(options.seed, 0);
    mo.sounds = &sounds;
  }
  int botNumber = 0;
  mo.onClientCreated = [&](GameClient& c) {
    // BH_LOG=1 shows every client's log lines (purchases, bots' errands, ...).
    c.context().log().setEcho(std::getenv("BH_LOG") != nullptr);
    // Nobody is at the controls: each player is a bot.
    // Bots' paths are found inside the frame, so a seed always plays the same match.
    if (options.bots) nav::PathService::of(c.context()).setWorkerThreads(0);
    if (options.bots) BotBrain::addTo(c.context(), options.seed * 100 + static_cast<std::uint64_t>(++botNumber));
  };
  LocalMatch match(mo);
  if (std::string missing = match.content().missingRequired(requiredTemplates(), options.map); !missing.empty()) {
    result.error = missing;
    return result;
  }
  if (!match.connectAll()) {
    result.error = "the clients could not meet in a room";
    return result;
  }
  if (!match.loadMap(options.map)) {
    result.error = "the map '" + options.map + "' did not load on every client";
    return result;
  }

  // Rounds as the first client sees them (every client runs the same steps).
  engine::GameContext& watched = match.client(0).context();
  const double start = match.gameTime();
  auto roundSub = RobotController::shared(watched).onRoundDataChanged.subscribe([&](bool fighting) {
    const int round = RobotController::CurrentRound(watched);
    out << "[" << seconds(match.gameTime() - start) << " s] round " << round << (fighting ? " started" : " break")
        << "\n";
    out.flush();
  });
  auto overSub = GameController::shared(watched).onGameOver.subscribe([&] {
    result.gameOver = true;
    out << "[" << seconds(match.gameTime() - start) << " s] game over in round " << RobotController::CurrentRound(watched)
        << "\n";
  });

  std::vector<ScoreWatch> scores;
  for (int i = 0; i < match.clientCount(); ++i) scores.emplace_back(match.client(i));
  // Robots live for seconds and scores only grow: a look every few frames
  // misses nothing and keeps the watch off the frame's cost.
  int frame = 0;
  match.runUntil(
      [&] {
        if (frame++ % 8 != 0 && !result.gameOver) return false;
        result.robotsSpawned += countNewRobots(watched);
        // Doors stay bought for the match; the room is gone after its end.
        if (const net::RoomState* room = net::Network::of(watched).room()) {
          int doors = 0;
          for (const auto& [key, value] : room->properties)
            if (key.rfind("OBSTACLE_DOOR_", 0) == 0 && net::getBool(room->properties, key)) ++doors;
          result.doorsOpened = std::max(result.doorsOpened, doors);
        }
        for (ScoreWatch& watch : scores) watch.look();
        return result.gameOver || (options.untilRound > 0 && RobotController::CurrentRound(watched) >= options.untilRound);
      },
      options.maxSeconds);
  result.seconds = match.gameTime() - start;
  result.round = RobotController::CurrentRound(watched);
  for (ScoreWatch& watch : scores) result.clients.push_back(watch.record());
  result.ok = true;
  if (!options.screenshot.empty()) {
    std::string why;
    result.screenshotWritten = writeMatchPicture(match, watched, options, why);
    if (!result.screenshotWritten) result.error = "no screenshot: " + why;
  }
  return result;
}

}  // namespace bh::game
