// Replication of the player object: remote copies, smoothing, the state
// stream, and the calls each owner relays to the other clients.
#include <gtest/gtest.h>

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "platform/render/sprite_renderer.h"
#include "player/network_character.h"
#include "player/network_player_state.h"
#include "player/player_setup.h"
#include "player/players_setup.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "tests/player/player_match.h"

namespace bh::test {
namespace {

using engine::Vec3;
using engine::Vec4;

NetworkCharacter& character(engine::GameObject* player) { return *player->getComponent<NetworkCharacter>(); }
NetworkPlayerState& bodyState(engine::GameObject* player) {
  return *player->getComponentInChildren<NetworkPlayerState>(true);
}
Vec4 minimapColour(engine::GameObject* player) { return character(player).minimapRenderer->color; }

class NetworkCharacterTest : public PlayerMatch {};

TEST_F(NetworkCharacterTest, OwnerGetsTheRigAndOthersTheBody) {
  start(2);
  engine::GameObject* own = ownPlayer(0);
  engine::GameObject* copy = copyOf(1, actor(0));
  ASSERT_NE(copy, nullptr);
  auto* ownSetup = own->getComponent<PlayerSetup>();
  auto* copySetup = copy->getComponent<PlayerSetup>();
  EXPECT_TRUE(ownSetup->isLocalPlayer);
  EXPECT_TRUE(ownSetup->localPlayer->activeSelf());
  EXPECT_FALSE(ownSetup->networkPlayer->activeSelf());
  EXPECT_TRUE(own->getComponent<physics::CharacterController>()->enabled());
  EXPECT_FALSE(copySetup->isLocalPlayer);
  EXPECT_FALSE(copySetup->localPlayer->activeSelf());
  EXPECT_TRUE(copySetup->networkPlayer->activeSelf());
  EXPECT_FALSE(copy->getComponent<physics::CharacterController>()->enabled());
  // The shared state names this client's own rig; the room camera is off.
  EXPECT_EQ(Inputs::shared(ctx(1)).localPlayer.get(), ownPlayer(1)->getComponent<PlayerSetup>()->localPlayer.get());
  EXPECT_FALSE(ctx(0).scenes().find("RoomCamera"));
  EXPECT_EQ(character(copy).playerName, client(0).network().nickname());
  // Leaving the match puts the room camera back.
  ownSetup->EnableRoomCam();
  EXPECT_TRUE(ctx(0).scenes().find("RoomCamera"));
}

TEST_F(NetworkCharacterTest, RemoteCopyHeadsForTheOriginUntilItsFirstStateArrives) {
  openLab(2);
  ASSERT_FALSE(HasFatalFailure());
  // Frame by frame until the second client has the first player's copy.
  ASSERT_TRUE(runUntil([&] { return copyOf(1, actor(0)) != nullptr; }, 5.0));
  engine::GameObject* copy = copyOf(1, actor(0));
  const float dt = 1.f / 60.f;
  const Vec3 p = copy->transform().position();
  // Created at the spawn point, then one frame of smoothing towards (0, 0, 0).
  const Vec3 expected = Lab::spawn[0] * (1.f - dt * character(copy).smoothTimePosition);
  EXPECT_NEAR(p.x, expected.x, 1e-4f);
  EXPECT_NEAR(p.y, expected.y, 1e-4f);
  EXPECT_NEAR(p.z, expected.z, 1e-4f);
  // Once states flow, it goes back to where the owner stands.
  runFor(2.0);
  EXPECT_LT(distance(copy->transform().position(), ownPlayer(0)->transform().position()), 0.01f);
}

TEST_F(NetworkCharacterTest, SmoothingConvergesToTheReplicatedPositionAndHeadRotation) {
  start(2);
  auto& in = Inputs::shared(ctx(0));
  in.vertical = 1.f;
  in.mouseX = 1.f;  // turning while walking: a curve
  in.mouseY = -0.5f;
  runFor(1.0);
  in.vertical = 0.f;
  in.mouseX = 0.f;
  in.mouseY = 0.f;
  engine::GameObject* own = ownPlayer(0);
  engine::GameObject* copy = copyOf(1, actor(0));
  // Still on its way: the copy lags behind the owner.
  EXPECT_GT(distance(copy->transform().position(), own->transform().position()), 0.5f);
  runFor(2.0);
  EXPECT_LT(distance(copy->transform().position(), own->transform().position()), 0.01f);
  const engine::Quat head = own->getComponent<PlayerSetup>()->localPlayer->transform().find("Head")->rotation();
  EXPECT_LT(engine::angle(character(copy).showRotation->rotation(), head), 0.5f);
  EXPECT_GT(engine::angle(head, engine::identityRotation()), 10.f);  // it really turned
}

TEST_F(NetworkCharacterTest, LateJoinerGetsCamouflagesButNotColours) {
  start(2, [](game::GameClient& c) {
    // Every client has its own camouflages and colour stored.
    const int base = c.name() == "client1" ? 1 : c.name() == "client2" ? 5 : 9;
    for (size_t i = 0; i < List::weaponSKUs.size(); ++i)
      UPlayerPrefs::SetInt(c.context(), List::camoKey(List::weaponSKUs[i]), (base + static_cast<int>(i)) % 12);
    UPlayerPrefs::SetInt(c.context(), SettingsList::player_color_key, c.name() == "client1" ? 3 : 6);
  });
  // The two who were there from the start see each other's colours and camouflages.
  EXPECT_EQ(minimapColour(copyOf(1, actor(0))), SettingsList::button_colors[3]);
  EXPECT_EQ(minimapColour(copyOf(0, actor(1))), SettingsList::button_colors[6]);
  EXPECT_EQ(minimapColour(ownPlayer(0)), SettingsList::button_colors[3]);  // every copy, the owner's too
  std::vector<int32_t> camosOfFirst;
  for (size_t i = 0; i < List::weaponSKUs.size(); ++i) camosOfFirst.push_back((1 + static_cast<int>(i)) % 12);
  EXPECT_EQ(bodyState(copyOf(1, actor(0))).assignedCamos, camosOfFirst);
  EXPECT_TRUE(bodyState(ownPlayer(0)).assignedCamos.empty());  // the owner ignores its own SWC

  game::GameClient& late = match->addClient();
  const int lateIndex = match->clientCount() - 1;
  ASSERT_TRUE(late.network().inRoom());
  ASSERT_TRUE(runUntil([&] { return copyOf(lateIndex, actor(0)) && copyOf(lateIndex, actor(1)); }, 3.0));
  runFor(1.0);
  engine::GameObject* firstSeenLate = copyOf(lateIndex, actor(0));
  EXPECT_EQ(bodyState(firstSeenLate).assignedCamos, camosOfFirst);
  EXPECT_EQ(bodyState(copyOf(lateIndex, actor(1))).assignedCamos.size(), List::weaponSKUs.size());
  // Colours are sent only when the player object first wakes and on a settings save.
  const Vec4 white{1, 1, 1, 1};
  EXPECT_EQ(minimapColour(firstSeenLate), white);
  EXPECT_EQ(minimapColour(copyOf(lateIndex, actor(1))), white);
  // A late joiner sits out the running match: no player of its own yet.
  EXPECT_EQ(ownPlayer(lateIndex), nullptr);
}

TEST_F(NetworkCharacterTest, SettingsSaveResendsTheColour) {
  start(2);
  UPlayerPrefs::SetInt(ctx(0), SettingsList::player_color_key, 4);
  SettingsController::shared(ctx(0)).onSaveSettings.raise();
  ASSERT_TRUE(runUntil([&] { return minimapColour(copyOf(1, actor(0))) == SettingsList::button_colors[4]; }, 1.0));
}

TEST_F(NetworkCharacterTest, WeaponChangesAndShotsReachTheOtherCopiesOnly) {
  start(2);
  NetworkCharacter& own = character(ownPlayer(0));
  own.LPlayerChangedWeapon(4);
  own.LPlayerShot({1, 2, 3}, {0, 1, 0});
  own.LPlayerShot({4, 5, 6}, {0, 1, 0});
  runFor(0.2);
  engine::GameObject* copy = copyOf(1, actor(0));
  EXPECT_EQ(bodyState(copy).equippedWeapon, 4);
  EXPECT_EQ(bodyState(copy).shotsFired, 2);
  auto* effects = copy->getComponentInChildren<TestShotEffects>(true);
  ASSERT_EQ(effects->points.size(), 2u);
  EXPECT_EQ(effects->points[1], Vec3(4, 5, 6));
  // The owner's own body (hidden) plays nothing.
  EXPECT_EQ(bodyState(ownPlayer(0)).shotsFired, 0);
  EXPECT_TRUE(ownPlayer(0)->getComponentInChildren<TestShotEffects>(true)->points.empty());
}

TEST_F(NetworkCharacterTest, OneShotInNIsRelayed) {
  start(2);
  NetworkCharacter& own = character(ownPlayer(0));
  own.shootEffectFrequency = 4;
  for (int i = 0; i < 400; ++i) own.LPlayerShot({0, 0, 0}, {0, 1, 0});
  runFor(0.3);
  const int relayed = bodyState(copyOf(1, actor(0))).shotsFired;
  EXPECT_GT(relayed, 60);
  EXPECT_LT(relayed, 140);
}

TEST_F(NetworkCharacterTest, MaxAmmoBoughtByOnePlayerIsAnnouncedAndGivenEverywhere) {
  start(3);
  std::vector<std::unique_ptr<engine::CapturedLog>> logs;
  for (int i = 0; i < 3; ++i) logs.push_back(std::make_unique<engine::CapturedLog>(ctx(i).log()));
  character(ownPlayer(1)).AmmoBought();
  runFor(0.2);
  const std::string line = "HUD message: " + client(1).network().nickname() + " bought max ammo!";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(logs[i]->count(line), 1u) << "client " << i;
    // Each client hands out the ammo once, through its copy of the buyer.
    engine::GameObject* buyer = i == 1 ? ownPlayer(1) : copyOf(i, actor(1));
    EXPECT_EQ(buyer->getComponentInChildren<TestAmmoPurchase>(true)->calls, 1);
  }
}

TEST_F(NetworkCharacterTest, CallsForAnotherClientsPlayerAreDropped) {
  start(2);
  engine::CapturedLog log0(ctx(0).log());
  // The second client speaks for the first client's player.
  auto* view = copyOf(1, actor(0))->getComponent<net::NetworkView>();
  view->call("NPCW", net::RpcTarget::All, int32_t{7});
  view->call("RPC_SetPlayerColor", net::RpcTarget::All, int32_t{2});
  view->call("RPC_AmmoBought", net::RpcTarget::All, net::PlayerRef{actor(0)});
  runFor(0.2);
  EXPECT_NE(bodyState(copyOf(1, actor(0))).equippedWeapon, 7);
  EXPECT_NE(minimapColour(ownPlayer(0)), SettingsList::button_colors[2]);
  EXPECT_EQ(ownPlayer(0)->getComponentInChildren<TestAmmoPurchase>(true)->calls, 0);
  EXPECT_TRUE(log0.containsPart("remote call NPCW on view"));
  EXPECT_TRUE(log0.containsPart("refused: not from the view's owner"));
  // A colour outside the table is refused even from the owner.
  ownPlayer(0)->getComponent<net::NetworkView>()->call("RPC_SetPlayerColor", net::RpcTarget::All, int32_t{99});
  runFor(0.2);
  EXPECT_TRUE(log0.containsPart("remote call RPC_SetPlayerColor on view"));
  EXPECT_TRUE(log0.containsPart("refused: argument 1 must be in 0.."));
  EXPECT_NE(minimapColour(ownPlayer(0)), SettingsList::button_colors[2]);
}

}  // namespace
}  // namespace bh::test
