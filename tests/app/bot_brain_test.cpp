// Bots on the real TestLab map against a real in-process server: they kill
// robots through the controls alone, and play the same for the same seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

#include "app/game/bot_brain.h"
#include "app/game/local_match.h"
#include "core/global.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/pathfinding/path_service.h"
#include "player/revive_input.h"
#include "robots/robot_health.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_controller.h"

namespace bh::game {
namespace {

// Everything a person's controls write, as one record.
struct ControlState {
  float horizontal = 0, vertical = 0, mouseX = 0, mouseY = 0;
  bool triggerState = false, meleeState = false, tryReload = false, tryAiming = false, trySwitchWeapon = false;
  bool reviveHeld = false;
  bool interactHeld = false;  // the E key (a purchase at a station)
  bool operator==(const ControlState&) const = default;

  static ControlState read(engine::GameContext& ctx) {
    const Inputs::Shared& in = Inputs::shared(ctx);
    return {in.horizontal, in.vertical, in.mouseX, in.mouseY, in.triggerState, in.meleeState, in.tryReload,
            in.tryAiming, in.trySwitchWeapon, ReviveInput::shared(ctx).reviveHeld,
            input::inputState(ctx).keyHeld(input::Key::E)};
  }
  void write(engine::GameContext& ctx) const {
    Inputs::Shared& in = Inputs::shared(ctx);
    in.horizontal = horizontal;
    in.vertical = vertical;
    in.mouseX = mouseX;
    in.mouseY = mouseY;
    in.triggerState = triggerState;
    in.meleeState = meleeState;
    in.tryReload = tryReload;
    in.tryAiming = tryAiming;
    in.trySwitchWeapon = trySwitchWeapon;
    ReviveInput::shared(ctx).reviveHeld = reviveHeld;
    input::InputState& keys = input::inputState(ctx);
    if (interactHeld && !keys.keyHeld(input::Key::E)) keys.pressKey(input::Key::E);
    if (!interactHeld && keys.keyHeld(input::Key::E)) keys.releaseKey(input::Key::E);
  }
};

// Runs right after the bot in every frame and fixed step (its object comes
// next) and notes the controls as the bot left them.
class ControlRecorder : public engine::Component {
 public:
  std::vector<ControlState>* tape = nullptr;
  void onUpdate() override { tape->push_back(ControlState::read(context())); }
  void onFixedUpdate() override { tape->push_back(ControlState::read(context())); }
};

// Stands where the bot stood and plays the recorded controls back, hook by hook.
class ControlPlayer : public engine::Component {
 public:
  const std::vector<ControlState>* tape = nullptr;
  std::size_t next = 0;
  void onUpdate() override { play(); }
  void onFixedUpdate() override { play(); }

 private:
  void play() {
    if (next < tape->size()) (*tape)[next++].write(context());
  }
};

// What a run looked like from the outside, sampled twice a second.
struct Sample {
  int frame = 0;
  std::vector<float> players;  // x, y, z of every client's own rig
  std::vector<int> scores;     // points, kills of every client's own score
  int round = 0;
  int robotsAlive = 0;
  float robotSum = 0;          // sum of the living robots' coordinates on the master
  bool operator==(const Sample&) const = default;
};

std::string describe(const Sample& s) {
  std::ostringstream out;
  out << "frame " << s.frame << " round " << s.round << " robots " << s.robotsAlive << " (" << s.robotSum << ") players";
  for (float v : s.players) out << " " << v;
  out << " scores";
  for (int v : s.scores) out << " " << v;
  return out.str();
}

PlayerScore* localScore(engine::GameContext& ctx) {
  for (PlayerScore* score : ctx.scenes().findObjectsOfType<PlayerScore>())
    if (score->isLocal()) return score;
  return nullptr;
}

enum class Driver { Bots, Recorded, Replayed };

struct RunOptions {
  int clients = 1;
  std::uint64_t seed = 7;
  double seconds = 40;
  Driver driver = Driver::Bots;
  std::vector<std::vector<ControlState>>* tapes = nullptr;  // per client (recorded or replayed)
};

struct MatchTrace {
  std::vector<Sample> samples;
  std::vector<BotBrain*> bots;
};

Sample sample(LocalMatch& match, int frame) {
  Sample s;
  s.frame = frame;
  for (int i = 0; i < match.clientCount(); ++i) {
    engine::GameContext& ctx = match.client(i).context();
    if (engine::GameObject* rig = Inputs::shared(ctx).localPlayer.get()) {
      const engine::Vec3 p = rig->transform().position();
      s.players.insert(s.players.end(), {p.x, p.y, p.z});
    }
    if (PlayerScore* score = localScore(ctx)) s.scores.insert(s.scores.end(), {score->points, score->kills});
  }
  engine::GameContext& master = match.client(0).context();
  s.round = RobotController::CurrentRound(master);
  for (RobotHealth* robot : master.scenes().findObjectsOfType<RobotHealth>()) {
    if (robot->dead) continue;
    ++s.robotsAlive;
    const engine::Vec3 p = robot->transform().position();
    s.robotSum += p.x + p.y + p.z;
  }
  return s;
}

MatchTrace play(const RunOptions& options) {
  MatchTrace run;
  if (options.tapes) options.tapes->resize(static_cast<std::size_t>(options.clients));
  int index = 0;
  MatchOptions mo;
  mo.clients = options.clients;
  mo.seed = options.seed;
  mo.onClientCreated = [&](GameClient& client) {
    engine::GameContext& ctx = client.context();
    ctx.log().setEcho(false);
    nav::PathService::of(ctx).setWorkerThreads(0);  // paths found inside the frame: repeatable
    const std::uint64_t botSeed = options.seed * 100 + static_cast<std::uint64_t>(index);
    if (options.driver == Driver::Replayed) {
      auto activation = ctx.deferActivation();
      engine::GameObject& o = ctx.createObject("Bot");
      o.markPersistent();
      o.addComponent<SettingsController>();  // as BotBrain::addTo gives a bot's client
      Global::SetMouseLocked(ctx, true);
      o.addComponent<ControlPlayer>().tape = &(*options.tapes)[static_cast<std::size_t>(index)];
      ctx.createObject("ControlRecorder").markPersistent();  // the same objects as the recorded run
    } else {
      run.bots.push_back(&BotBrain::addTo(ctx, botSeed));
      if (options.driver == Driver::Recorded) {
        auto activation = ctx.deferActivation();
        engine::GameObject& o = ctx.createObject("ControlRecorder");
        o.markPersistent();
        o.addComponent<ControlRecorder>().tape = &(*options.tapes)[static_cast<std::size_t>(index)];
      }
    }
    ++index;
  };
  LocalMatch match(mo);
  EXPECT_TRUE(match.connectAll());
  EXPECT_TRUE(match.loadMap("TestLab"));
  int frame = 0;
  match.runUntil(
      [&] {
        if (++frame % 30 == 0) run.samples.push_back(sample(match, frame));
        return false;
      },
      options.seconds);
  run.bots.clear();  // they go with the match
  return run;
}

void expectSameRuns(const MatchTrace& a, const MatchTrace& b) {
  ASSERT_EQ(a.samples.size(), b.samples.size());
  for (std::size_t i = 0; i < a.samples.size(); ++i)
    ASSERT_EQ(a.samples[i], b.samples[i]) << "first difference at\n  " << describe(a.samples[i]) << "\n  "
                                          << describe(b.samples[i]);
}

TEST(BotBrain, KillsRobotsInTheFirstRoundBehindClosedDoors) {
  MatchOptions mo;
  mo.seed = 3;
  BotBrain* bot = nullptr;
  mo.onClientCreated = [&](GameClient& client) {
    client.context().log().setEcho(false);
    bot = &BotBrain::addTo(client.context(), 11);
  };
  LocalMatch match(mo);
  ASSERT_TRUE(match.connectAll());
  ASSERT_TRUE(match.loadMap("TestLab"));
  engine::GameContext& ctx = match.client(0).context();

  bool sawFight = false, firedOnTarget = false;
  int deadRobots = 0;
  ASSERT_TRUE(match.runUntil(
      [&] {
        sawFight |= bot->activity() == BotBrain::Activity::Fighting;
        firedOnTarget |= Inputs::shared(ctx).triggerState && bot->target() && bot->aimError() <= 10.f;
        deadRobots = 0;
        for (RobotHealth* robot : ctx.scenes().findObjectsOfType<RobotHealth>(true)) deadRobots += robot->dead ? 1 : 0;
        const PlayerScore* score = localScore(ctx);
        return score && score->kills >= 3;
      },
      120.0))
      << "the bot did not kill three robots in two minutes of game time";
  const PlayerScore* score = localScore(ctx);
  EXPECT_EQ(RobotController::CurrentRound(ctx), 1) << "three kills do not end the first round";
  EXPECT_GT(score->totalPoints, score->startingPoints) << "kills and hits pay points";
  EXPECT_GE(RobotController::KillsThisRound(ctx), 3);
  EXPECT_GE(deadRobots, 1) << "the robots it killed are wrecks in the scene";
  EXPECT_TRUE(sawFight);
  EXPECT_TRUE(firedOnTarget) << "it fires with the aim on its target";
}

TEST(BotBrain, TheSameSeedPlaysTheSameMatch) {
  RunOptions options;
  options.clients = 2;
  options.seconds = 35;
  const MatchTrace first = play(options);
  const MatchTrace second = play(options);
  ASSERT_FALSE(first.samples.empty());
  expectSameRuns(first, second);
  // Something happened worth comparing: the bots walked and scored.
  const Sample& last = first.samples.back();
  ASSERT_EQ(last.scores.size(), 4u);
  EXPECT_GT(last.scores[1] + last.scores[3], 0) << "no bot killed a robot";
}

// A bot that reached into the game any other way than through the controls
// (hurt robots directly, moved its rig, ...) would make the replay, which
// only writes the recorded controls, play differently.
TEST(BotBrain, PlaysOnlyThroughTheControls) {
  std::vector<std::vector<ControlState>> tapes;
  RunOptions options;
  options.clients = 2;
  options.seconds = 30;
  options.driver = Driver::Recorded;
  options.tapes = &tapes;
  const MatchTrace recorded = play(options);
  options.driver = Driver::Replayed;
  const MatchTrace replayed = play(options);
  ASSERT_FALSE(tapes[0].empty());
  expectSameRuns(recorded, replayed);
  const Sample& last = recorded.samples.back();
  EXPECT_GT(last.scores[1] + last.scores[3], 0) << "the bots killed nothing, so the replay proves little";
}

// Low on rounds with the points for it, a bot buys at a station of the
// atrium by walking there, looking at the control and pressing E, during the
// first break (no robots yet).
struct ShoppingCase {
  const char* what;
  std::int32_t points;
  std::int32_t reserveLeft;      // rounds left in the starting pistol's reserve
  std::int32_t pointsAfter;      // what the purchase leaves
  std::size_t gunsAfter;
};

class BotShopping : public ::testing::TestWithParam<ShoppingCase> {};

TEST_P(BotShopping, BuysAtTheStationThroughTheInteractKey) {
  const ShoppingCase& c = GetParam();
  MatchOptions mo;
  mo.seed = 5;
  BotBrain* bot = nullptr;
  mo.onClientCreated = [&](GameClient& client) {
    client.context().log().setEcho(false);
    nav::PathService::of(client.context()).setWorkerThreads(0);
    bot = &BotBrain::addTo(client.context(), 3);
  };
  LocalMatch match(mo);
  ASSERT_TRUE(match.connectAll());
  ASSERT_TRUE(match.loadMap("TestLab"));
  engine::GameContext& ctx = match.client(0).context();
  WeaponController* weapons = nullptr;
  ASSERT_TRUE(match.runUntil(
      [&] {
        engine::GameObject* rig = Inputs::shared(ctx).localPlayer.get();
        weapons = rig ? rig->getComponent<WeaponController>() : nullptr;
        return weapons && weapons->activeWeaponAmmunition && localScore(ctx);
      },
      10));
  PlayerScore* score = localScore(ctx);
  score->ChangePoints(c.points - score->points);
  WeaponAmmunition* pistol = weapons->activeWeaponAmmunition;
  pistol->ammoLeft = c.reserveLeft;
  pistol->UpdateUI();

  bool shopped = false;
  const bool done = match.runUntil(
      [&] {
        shopped |= bot->activity() == BotBrain::Activity::Shopping;
        return score->points == c.pointsAfter && weapons->availableWeapons.size() == c.gunsAfter;
      },
      7);  // within the break
  EXPECT_TRUE(done) << c.what << ": points " << score->points << ", guns " << weapons->availableWeapons.size();
  EXPECT_TRUE(shopped) << c.what;
  EXPECT_EQ(RobotController::CurrentRound(ctx), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, BotShopping,
    ::testing::Values(ShoppingCase{"max ammo with an empty reserve", 3500, 0, 500, 1},
                      ShoppingCase{"a wall SMG beside a half-empty pistol", 2000, 40, 150, 2}),
    [](const auto& info) { return info.index == 0 ? std::string("MaxAmmo") : std::string("WallGun"); });

}  // namespace
}  // namespace bh::game
