// Doors bought on one client open on every client, late joiners included,
// through the room property the master writes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/map_controller.h"
#include "core/player_score.h"
#include "economy/door_ui_controller.h"
#include "economy/obstacle_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/pathfinding/path_service.h"
#include "platform/physics/collider.h"
#include "player/player_health.h"
#include "platform/ui/text.h"
#include "tests/economy/economy_match.h"

namespace bh {
namespace {

using test::EconomyMatch;

// False also when the client is in no room, so a false result alone does not prove that the
// property is unset.
bool roomSays(engine::GameContext& ctx, const std::string& key) {
  const net::RoomState* room = net::Network::of(ctx).room();
  return room && net::getBool(room->properties, key);
}

// Whether robots can walk from the atrium to `to` on this client's graph.
bool robotsCanWalk(engine::GameContext& ctx, engine::Vec3 from, engine::Vec3 to) {
  // The graph is fetched anew on each call, so a check made after a door opens sees the latest
  // scan.
  auto graph = nav::PathService::of(ctx).graph();
  if (!graph) return false;
  int ax = 0, az = 0, bx = 0, bz = 0;
  graph->cellAt(from, ax, az);
  graph->cellAt(to, bx, bz);
  // Both cells must be walkable before their regions are compared. After that no path search is
  // needed: two walkable cells with the same region label count as connected.
  if (!graph->walkable(ax, az) || !graph->walkable(bx, bz)) return false;
  return graph->region(graph->index(ax, az)) == graph->region(graph->index(bx, bz));
}

const engine::Vec3 kAtrium{-9, 0, 0}, kWestLab{-20, 0, 0}, kStorage{20, 0, 0};

// Checks the whole visible effect of an open door on one client. A failed ASSERT_ leaves only this
// helper, so the caller goes on to its next client; `who` tells the failures apart.
void expectOpen(engine::GameContext& ctx, const std::string& id, const char* who) {
  ObstacleController* door = EconomyMatch::door(ctx, id);
  ASSERT_NE(door, nullptr) << who;
  EXPECT_TRUE(door->opened) << who;
  ASSERT_TRUE(door->col) << who;
  EXPECT_FALSE(door->col->enabled()) << who << ": players pass";
  ASSERT_TRUE(door->navmeshBlocker) << who;
  EXPECT_FALSE(door->navmeshBlocker->activeSelf()) << who;
  ASSERT_TRUE(door->thisDoorUI) << who;
  EXPECT_TRUE(door->thisDoorUI->buttons.empty()) << who << ": the buy controls are gone";
}

TEST(Doors, BoughtWithExactlyItsPriceOpensOnEveryClientAndOnePointLessBuysNothing) {
  EconomyMatch lab(2);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& a = lab.ctx(1);  // not the master: the master only records
  engine::GameContext& b = lab.ctx(0);
  ObstacleController* doorB = EconomyMatch::door(b, "OBSTACLE_DOOR_01");
  ASSERT_NE(doorB, nullptr);
  ASSERT_FALSE(robotsCanWalk(b, kAtrium, kWestLab)) << "the closed door keeps robots out";
  auto* priceText = doorB->thisDoorUI->priceTexts.at(0).get();
  ASSERT_NE(priceText, nullptr);
  EXPECT_EQ(priceText->text(), "1200");
  MapController* map = b.scenes().findWithTag("Controller")->getComponent<MapController>();
  // Taken before any purchase, so the growth checked later is exactly the second area's spawners,
  // added once.
  const size_t spawnersBefore = map->availableSpawners.size();

  // One point below the price of 1200 tests the boundary from below; the request must cost
  // nothing, set no room property and leave a log line on the buyer's side.
  EconomyMatch::setPoints(a, 1199);
  EconomyMatch::request(a, "OBSTACLE_DOOR_01");
  lab.runFor(0.5);
  EXPECT_EQ(EconomyMatch::score(a)->points, 1199);
  EXPECT_FALSE(roomSays(b, "OBSTACLE_DOOR_01"));
  EXPECT_FALSE(doorB->opened);
  EXPECT_TRUE(lab.log(1).contains("Not enough points to complete purchase of OBSTACLE_DOOR_01"));

  // Exactly the price must be enough, and leaves 0 points. The wait covers both clients because
  // the door opens on each of them separately.
  EconomyMatch::setPoints(a, 1200);
  EconomyMatch::request(a, "OBSTACLE_DOOR_01");
  ASSERT_TRUE(lab.match().runUntil([&] { return doorB->opened && EconomyMatch::door(a, "OBSTACLE_DOOR_01")->opened; }, 3));
  EXPECT_EQ(EconomyMatch::score(a)->points, 0);
  EXPECT_TRUE(roomSays(a, "OBSTACLE_DOOR_01"));
  expectOpen(a, "OBSTACLE_DOOR_01", "buyer");
  expectOpen(b, "OBSTACLE_DOOR_01", "master");
  EXPECT_TRUE(robotsCanWalk(b, kAtrium, kWestLab)) << "the robots' graph was scanned again";
  EXPECT_FALSE(robotsCanWalk(b, kAtrium, kStorage)) << "only this door opened";
  EXPECT_EQ(map->availableSpawners.size(), spawnersBefore + map->area02Spawners.size());

  // The panels slide apart and stop.
  const float leftStart = 1.5f / 2;
  lab.runFor(2);
  EXPECT_GE(doorB->leftDoor->transform().localPosition().x, leftStart + doorB->slideLength);
  const float leftNow = doorB->leftDoor->transform().localPosition().x;
  lab.runFor(0.5);
  EXPECT_FLOAT_EQ(doorB->leftDoor->transform().localPosition().x, leftNow);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(lab.errors().empty()) << lab.errors().front();
}

TEST(Doors, ALateJoinerOpensADoorBoughtBeforeItCame) {
  EconomyMatch lab(1);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& a = lab.ctx(0);
  EconomyMatch::setPoints(a, 5000);
  EconomyMatch::request(a, "OBSTACLE_DOOR_02");
  ASSERT_TRUE(lab.match().runUntil([&] { return EconomyMatch::door(a, "OBSTACLE_DOOR_02")->opened; }, 3));

  game::GameClient& late = lab.match().addClient();
  ASSERT_TRUE(lab.match().runUntil(
      [&] {
        // The door does not exist until the new client has loaded the map, so a null result means
        // keep waiting, not failure.
        ObstacleController* d = EconomyMatch::door(late.context(), "OBSTACLE_DOOR_02");
        return d && d->opened;
      },
      10));
  expectOpen(late.context(), "OBSTACLE_DOOR_02", "late joiner");
  // The other door was never bought; this shows that the late client opens what the room records,
  // not every door.
  EXPECT_FALSE(EconomyMatch::door(late.context(), "OBSTACLE_DOOR_01")->opened);
}

TEST(Doors, OpenOnAreaOpenedFollowsItsListNotItsOwnId) {
  EconomyMatch lab(2);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& a = lab.ctx(0);
  // Only the first client's copy is turned into a follower. The second client keeps its door as
  // built, so when that one opens too, the news must have come over the network.
  ObstacleController* follower = EconomyMatch::door(a, "OBSTACLE_DOOR_03");
  follower->openOnAreaOpened = true;
  follower->validDoorsForOpenOnAreaOpened = {"OBSTACLE_DOOR_01"};
  // 10000 points cover either door, so the closed door after the first request cannot be blamed on
  // the price.
  EconomyMatch::setPoints(a, 10000);

  EconomyMatch::request(a, "OBSTACLE_DOOR_03");
  // Nothing is supposed to happen, so there is no condition to wait for; a fixed time gives a
  // wrong opening the chance to show.
  lab.runFor(0.5);
  EXPECT_FALSE(follower->opened) << "its own purchase does not open it";
  EXPECT_FALSE(roomSays(lab.ctx(1), "OBSTACLE_DOOR_03"));

  EconomyMatch::request(a, "OBSTACLE_DOOR_01");
  ASSERT_TRUE(lab.match().runUntil([&] { return EconomyMatch::door(lab.ctx(1), "OBSTACLE_DOOR_03")->opened; }, 3));
  EXPECT_TRUE(follower->opened);
  EXPECT_TRUE(EconomyMatch::door(lab.ctx(1), "OBSTACLE_DOOR_01")->opened);
}

// A door that follows another is paid for with that door: a buyer who had
// just the first door's points gets both open, not a refusal of the second
// for its own, higher price.
TEST(Doors, AFollowingDoorOpensWithoutAPriceOfItsOwn) {
  EconomyMatch lab(2);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& buyer = lab.ctx(1);
  // The buyer is not the master here, so both clients' copies get the same follower settings.
  for (int i = 0; i < 2; ++i) {
    ObstacleController* follower = EconomyMatch::door(lab.ctx(i), "OBSTACLE_DOOR_03");  // 2300 points
    follower->openOnAreaOpened = true;
    follower->validDoorsForOpenOnAreaOpened = {"OBSTACLE_DOOR_01"};  // 1200 points
  }
  // The first door uses up all 1200 points, so any charge for the follower's 2300 would have to
  // fail.
  EconomyMatch::setPoints(buyer, 1200);
  EconomyMatch::request(buyer, "OBSTACLE_DOOR_01");
  ASSERT_TRUE(lab.match().runUntil([&] { return EconomyMatch::door(lab.ctx(0), "OBSTACLE_DOOR_03")->opened; }, 3))
      << "the master refused the door that follows the one paid for";
  EXPECT_TRUE(EconomyMatch::door(buyer, "OBSTACLE_DOOR_03")->opened);
}

// The master opens a door only for a buyer it sees standing in the room
// with the points to pay for it; a door call from anyone else is refused
// and logged, and the door stays shut everywhere.
TEST(Doors, TheMasterRefusesADoorCallTheSenderCouldNotHaveMade) {
  EconomyMatch lab(2);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& master = lab.ctx(0);
  engine::GameContext& other = lab.ctx(1);
  // Sends the door's remote call straight from the second client's view, skipping request() and
  // its local points check, so the decision rests with the master.
  auto forge = [&](const char* door) {
    EconomyMatch::door(other, door)->getComponent<net::NetworkView>()->call("NOD", net::RpcTarget::All);
  };
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* reason;
  };
  // The order matters because both cases share one match: the player is still down after the
  // second, which would give the first a different reason. The second sets 5000 points, well above
  // the price, so only the missing standing player can cause its refusal.
  const std::vector<Case> cases{
      {"too few points", [&] { EconomyMatch::setPoints(other, 600); }, "600 points do not cover the price 1200"},
      {"down", [&] {
         EconomyMatch::setPoints(other, 5000);
         EconomyMatch::rig(other)->getComponent<PlayerHealth>()->TakeDamage(10000);
       }, "the buyer has no standing player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    lab.runFor(2.5);  // the stream has shown the points for longer than the master looks back
    // Cleared just before the call, so the reason found below belongs to this case and not to the
    // one before.
    lab.log(0).clear();
    forge("OBSTACLE_DOOR_01");
    lab.runFor(1);
    // The room property is read on the master and the door on the sender, so even the client that
    // made the call must not have opened its own copy.
    EXPECT_FALSE(roomSays(master, "OBSTACLE_DOOR_01"));
    EXPECT_FALSE(EconomyMatch::door(other, "OBSTACLE_DOOR_01")->opened);
    EXPECT_TRUE(lab.log(0).containsPart("remote call NOD on view"));
    EXPECT_TRUE(lab.log(0).containsPart(c.reason));
  }
}

}  // namespace
}  // namespace bh
