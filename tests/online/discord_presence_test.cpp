// What a player's Discord shows through a whole visit: the menu, the lobby
// of a room, loading TestLab and the fight, against a fake Discord client
// on a real socket and a real server on loopback.
#include <gtest/gtest.h>

#include <regex>

#include "core/player_score.h"
#include "core/robot_controller.h"
#include "online/matchmaker.h"
#include "platform/net/network.h"
#include "robots/robot_health.h"
#include "tests/online/discord_test_support.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneMenu;
using engine::kSceneTestLab;
using Json = nlohmann::json;

PlayerScore* localScore(engine::GameContext& c) {
  engine::GameObject* o = c.scenes().findWithTag("PlayerScore");
  return o ? o->getComponent<PlayerScore>() : nullptr;
}

TEST(DiscordPresenceTest, MenuLobbyLoadingAndTheFightWithItsFigures) {
  OnlineFixture f(1);
  DiscordClient d(f, 0);
  ASSERT_NE(d.controller, nullptr);
  EXPECT_EQ(d.controller->gameObject().name(), "DiscordController");
  EXPECT_EQ(DiscordController::shared(f.ctx(0)).Instance.get(), d.controller);

  // The menu: no room, so no party and no join secret.
  f.ctx(0).scenes().loadScene(kSceneMenu);
  ASSERT_TRUE(d.runUntil([&] { return f.client(0).network().inLobby() && !d.peer.activities.empty(); }, 10));
  EXPECT_EQ(d.peer.clientId, "1000000000000000001");
  EXPECT_EQ(d.last(), Json::parse(R"({"details":"In Main Menu","state":"Preparing for battle",
      "timestamps":{"start":1700000000},"assets":{"large_image":"splash","large_text":"BOLTHAVEN"}})"));

  // A room: the party and the secret appear although no figure changed.
  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(d.runUntil([&] { return f.activeScene(0) == kSceneLobby && d.last().contains("party"); }, 5));
  const std::string room = f.client(0).network().room()->name;
  EXPECT_EQ(d.last()["details"], "In Main Menu");
  EXPECT_EQ(d.last()["party"], Json::parse(R"({"id":"BHV_)" + room + R"(","size":[1,4]})"));
  EXPECT_EQ(d.last()["secrets"], Json::parse(R"({"join":")" + room + R"("})"));

  // TestLab loads: "Loading" with the scene's name and a new start time.
  d.unixNow = 1700000100;
  f.match().step(5);
  ASSERT_TRUE(f.pressReady(0));
  ASSERT_TRUE(d.runUntil([&] { return d.last()["details"] == "Loading"; }, 5));
  EXPECT_EQ(f.activeScene(0), kSceneTestLab);
  EXPECT_EQ(d.last()["state"], "TestLab");
  EXPECT_EQ(d.last()["timestamps"]["start"], 1700000100);
  EXPECT_EQ(d.last()["party"]["id"], "BHV_" + room);

  // The first fighting phase: wave 1, nothing killed yet.
  ASSERT_TRUE(d.runUntil([&] { return d.last()["details"] == "Surviving the Horde"; }, 20));
  PlayerScore* score = localScore(f.ctx(0));
  ASSERT_NE(score, nullptr);
  const std::regex line(R"(TestLab \| Wave 1 \| (\d+) Left \| Kills 0 \| Points (\d+))");
  std::smatch m;
  const std::string state = d.last()["state"];
  ASSERT_TRUE(std::regex_match(state, m, line)) << state;
  EXPECT_EQ(std::stoi(m[2]), score->Points());
  EXPECT_EQ(d.last()["timestamps"]["start"], 1700000100) << "the fight keeps the loading's start time";

  // A kill shows within about a second, with the robots left counted again.
  ASSERT_TRUE(d.runUntil([&] { return !f.ctx(0).scenes().findGameObjectsWithTag("Robot").empty(); }, 10));
  engine::GameObject* robot = f.ctx(0).scenes().findGameObjectsWithTag("Robot").front();
  RobotHealth* health = robot->getComponentInChildren<RobotHealth>();
  ASSERT_NE(health, nullptr);
  health->TakeDamage(health->currentHealth + 1.f, false);
  const size_t sentBefore = d.peer.activities.size();
  const double killedAt = f.match().gameTime();
  ASSERT_TRUE(d.runUntil([&] { return d.last()["state"].get<std::string>().find("Kills 1 |") != std::string::npos; }, 2));
  EXPECT_LE(f.match().gameTime() - killedAt, 1.1);
  EXPECT_GT(d.peer.activities.size(), sentBefore);
  const std::string afterKill = d.last()["state"];
  ASSERT_TRUE(std::regex_match(afterKill, m, std::regex(R"(TestLab \| Wave 1 \| (\d+) Left \| Kills 1 \| Points (\d+))")));
  EXPECT_EQ(std::stoi(m[1]), static_cast<int>(f.ctx(0).scenes().findGameObjectsWithTag("Robot").size()));
  EXPECT_EQ(std::stoi(m[2]), score->Points());

  // Over the next seconds: never the same activity twice in a row, at most
  // one a second.
  const size_t from = d.peer.activities.size();
  ASSERT_FALSE(d.runUntil([] { return false; }, 5));
  const size_t sent = d.peer.activities.size() - from;
  EXPECT_LE(sent, 6u);
  for (size_t k = from > 0 ? from : 1; k < d.peer.activities.size(); ++k)
    EXPECT_NE(d.peer.activities[k], d.peer.activities[k - 1]) << k;
}

TEST(DiscordPresenceTest, ASceneLoadedBeforeTheCoreIsReadyIsPublishedOnceItIs) {
  OnlineFixture f(1);
  DiscordClient d(f, 0);
  // A scene that finished loading before the controller was first active.
  d.controller->OnSceneLoaded({engine::kSceneTestLab, "TestLab"});
  EXPECT_TRUE(d.controller->sceneLoadedBeforeStart);
  ASSERT_TRUE(d.runUntil([&] { return !d.peer.activities.empty(); }, 2));
  EXPECT_EQ(d.last()["details"], "Loading");
  EXPECT_EQ(d.last()["state"], "TestLab");
  EXPECT_FALSE(d.controller->sceneLoadedBeforeStart);
}

TEST(DiscordPresenceTest, DiscordStartedLaterAndRestartedMidGameShowsTheCurrentActivity) {
  OnlineFixture f(1);
  TempFolder folder;
  DiscordSettings settings;
  settings.clientId = "1000000000000000001";
  settings.socketPaths = discord::socketPathsIn({folder.path().string()});
  ASSERT_NE(DiscordController::GameStart(f.ctx(0), settings), nullptr);
  ASSERT_TRUE(f.openMenu(0));
  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 5));
  // Said once, not at every look of the retries.
  f.runUntil([] { return false; }, 25);
  EXPECT_EQ(f.log(0).count("Discord: no client running; looking again every 10 s"), 1u);

  // Discord starts: within the next 10 s the lobby's activity shows.
  auto peer = std::make_unique<FakeDiscord>(folder.path());
  const auto served = [&](const std::function<bool()>& pred, double s) {
    return f.runUntil([&] { peer->poll(); return pred(); }, s);
  };
  ASSERT_TRUE(served([&] { return !peer->activities.empty(); }, 10.5));
  EXPECT_TRUE(peer->activities.back().contains("party"));

  // Discord quits and comes back: the same activity is shown again.
  const Json shown = peer->activities.back();
  peer.reset();
  f.match().step(3);
  peer = std::make_unique<FakeDiscord>(folder.path());
  ASSERT_TRUE(served([&] { return !peer->activities.empty(); }, 12));
  EXPECT_EQ(peer->activities.back(), shown);
  for (const auto& line : f.log(0).lines())
    EXPECT_FALSE(line.level != engine::LogLevel::Info && line.text.rfind("Discord", 0) == 0) << line.text;
}

TEST(DiscordPresenceTest, SwitchedOffByTheEnvironmentAndTheClientIdOverride) {
  engine::GameContext ctx("env");
  ctx.log().setEcho(false);
  engine::CapturedLog log(ctx.log());
  ::setenv("BOLTHAVEN_DISCORD", "0", 1);
  EXPECT_EQ(DiscordController::GameStart(ctx), nullptr);
  EXPECT_TRUE(log.contains("Discord presence is off (BOLTHAVEN_DISCORD=0)"));
  EXPECT_EQ(ctx.scenes().find("DiscordController"), nullptr);
  ::unsetenv("BOLTHAVEN_DISCORD");

  ::setenv("BOLTHAVEN_DISCORD_CLIENT_ID", "42", 1);
  EXPECT_EQ(DiscordSettings::fromEnvironment(ctx.log()).clientId, "42");
  ::setenv("BOLTHAVEN_DISCORD_CLIENT_ID", "42; rm -rf", 1);
  EXPECT_EQ(DiscordSettings::fromEnvironment(ctx.log()).clientId, DiscordSettings::buildClientId());
  EXPECT_TRUE(log.containsPart("is not a number"));
  ::unsetenv("BOLTHAVEN_DISCORD_CLIENT_ID");
  EXPECT_EQ(DiscordSettings::fromEnvironment(ctx.log()).clientId, DiscordSettings::buildClientId());
}

}  // namespace
}  // namespace bh::test
