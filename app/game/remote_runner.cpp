/*
 * Drives several game clients from one thread against a server in real time and collects their
 * results. Content is loaded once and shared; each client then gets its own connection and a
 * RoomJoin, and one frame function steps them all, first until everyone is in the room, then until
 * game over, the wanted round or the time limit. Rounds, game over and robots are read from the
 * first client alone, scores from each client. A failed join or lost connection surfaces through
 * RoomJoin and ends the run with its reason.
 */
#include "app/game/remote_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "app/game/bot_brain.h"
#include "app/game/component_catalog.h"
#include "app/game/game_client.h"
#include "app/game/match_watch.h"
#include "app/game/required_content.h"
#include "app/game/room_join.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "core/game_controller.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"

namespace bh::game {

namespace {

using Clock = std::chrono::steady_clock;
// The room and the map are there within this, or the run ends.
constexpr double kJoinSeconds = 15.0;
// One sixtieth of a second, rounded up to whole microseconds.
constexpr auto kFrame = std::chrono::microseconds(16667);

std::string secondsText(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", t);
  return text;
}

// The join keeps a reference to the client. The client lives on the heap, so that reference
// survives the move into the vector, and members are destroyed in reverse order, so the join goes
// first.
struct Player {
  std::unique_ptr<GameClient> client;
  std::unique_ptr<RoomJoin> join;
};

}  // namespace

RunnerResult runRemoteHeadlessMatch(const RunnerOptions& options, const ServerAddress& server,
                                    const std::string& roomName, std::ostream& out) {
  RunnerResult result;
  result.map = options.map;
  content::ComponentRegistry registry;
  registerGameComponents(registry);
  content::ContentLibrary content;
  {
    // This context only lends its log to the loading and ends with the block.
    engine::GameContext loaderLog("content");
    content.load(content::ContentLibrary::defaultDirectory(), loaderLog.log());
  }
  if (std::string missing = content.missingRequired(requiredTemplates(), options.map); !missing.empty()) {
    result.error = missing;
    return result;
  }

  std::vector<Player> players;
  for (int i = 0; i < options.clients; ++i) {
    ClientOptions o;
    o.name = "client" + std::to_string(i + 1);
    // Each client gets its own seed, repeatable from run to run: with options.seed 2, the third
    // client gets 2003 and its bot 203.
    o.seed = options.seed * 1000 + static_cast<std::uint64_t>(i + 1);
    Player p;
    p.client = std::make_unique<GameClient>(content, registry, o);
    engine::GameContext& ctx = p.client->context();
    ctx.log().setEcho(false);
    const auto map = ctx.scenes().scene(options.map);
    if (!map) {
      result.error = "there is no map '" + options.map + "'";
      return result;
    }
    if (options.bots) BotBrain::addTo(ctx, options.seed * 100 + static_cast<std::uint64_t>(i + 1));
    net::ConnectSettings settings;
    settings.address = server.host;
    settings.port = server.port;
    if (!p.client->connect(settings)) {
      result.error = "cannot connect to " + server.host + ":" + std::to_string(server.port);
      return result;
    }
    RoomJoinOptions join;
    join.roomName = roomName;
    join.mapIndex = map->buildIndex;
    join.joinExisting = true;
    p.join = std::make_unique<RoomJoin>(*p.client, join);
    players.push_back(std::move(p));
  }

  // Real-time frames at 60 a second; false once a client's join or
  // connection ended (the reason goes to result.error).
  auto last = Clock::now();
  auto frame = [&] {
    const auto now = Clock::now();
    // A stall is not made up in one large step: after 250 ms the clients advance by 100 ms.
    const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
    // The first client opens the room before the others look for it, so
    // the room has one creator and a known master whatever the timing.
    const bool roomOpen = players.front().join->playing();
    for (Player& p : players) {
      if (roomOpen || &p == &players.front()) p.join->step();
      if (p.join->failed()) {
        result.error = p.client->name() + ": " + p.join->error();
        return false;
      }
      p.client->frame(dt);
    }
    // Counted from the frame's start, so the work done is part of the 16.7 ms; a frame that
    // overran does not sleep.
    std::this_thread::sleep_until(now + kFrame);
    return true;
  };
  auto allPlaying = [&] {
    return std::all_of(players.begin(), players.end(), [&](Player& p) {
      // At least, not exactly: a room that was already there may hold other players too.
      return p.join->playing() && p.client->network().players().size() >= players.size();
    });
  };
  auto disconnectAll = [&] {
    for (Player& p : players) p.client->network().disconnect();
    for (int i = 0; i < 3; ++i)
      for (Player& p : players) p.client->frame(1.f / 60.f);
  };

  const auto joinStarted = Clock::now();
  while (!allPlaying()) {
    if (!frame()) {
      disconnectAll();
      return result;
    }
    // One limit for all the clients together, tested between frames.
    if (std::chrono::duration<double>(Clock::now() - joinStarted).count() > kJoinSeconds) {
      result.error = "the clients did not all reach the room '" + roomName + "' with its map in time";
      disconnectAll();
      return result;
    }
  }

  engine::GameContext& watched = players.front().client->context();
  // A room that already had a scene keeps it, so the map played can differ from options.map.
  result.map = watched.scenes().activeScene().name;
  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  std::string master;
  for (Player& p : players)
    if (p.client->network().isMasterClient()) master = p.client->name();
  out << "[0.0 s] " << players.size() << " clients in the room '" << roomName << "' on " << result.map << ", master "
      << (master.empty() ? "elsewhere" : master) << "\n";
  auto roundSub = RobotController::shared(watched).onRoundDataChanged.subscribe([&](bool fighting) {
    out << "[" << secondsText(elapsed()) << " s] round " << RobotController::CurrentRound(watched)
        << (fighting ? " started" : " break") << "\n";
    out.flush();
  });
  auto overSub = GameController::shared(watched).onGameOver.subscribe([&] {
    result.gameOver = true;
    out << "[" << secondsText(elapsed()) << " s] game over in round " << RobotController::CurrentRound(watched)
        << "\n";
  });

  std::vector<ScoreWatch> scores;
  for (Player& p : players) scores.emplace_back(*p.client);
  bool connected = true;
  while (elapsed() < options.maxSeconds) {
    // The result is kept for result.ok: after a lost connection the figures below are still filled
    // in, but the run does not count as ok.
    if (!(connected = frame())) break;
    result.robotsSpawned += countNewRobots(watched);
    for (ScoreWatch& watch : scores) watch.look();
    if (result.gameOver || (options.untilRound > 0 && RobotController::CurrentRound(watched) >= options.untilRound))
      break;
  }
  result.seconds = elapsed();
  result.round = RobotController::CurrentRound(watched);
  // Scores are read while the clients' match is still up, before disconnectAll.
  for (ScoreWatch& watch : scores) result.clients.push_back(watch.record());
  result.ok = connected;
  // The handlers go before the clients leave, so the frames disconnectAll runs cannot print
  // another line.
  roundSub = engine::Subscription();
  overSub = engine::Subscription();
  disconnectAll();
  return result;
}

}  // namespace bh::game
