/*
 * Builds the test level and the player object in code and drives a local match over them. openLab
 * has installLab register buildLab as the scene's builder and buildPlayer as the "Player" template
 * on each client's context, then connects the clients and loads the map. start goes on running
 * frames until the players have appeared on each client. The lookups at the end then find a player
 * object by client and owner, reading the live scene on each call, so results can change from
 * frame to frame.
 */
#include "tests/player/player_match.h"

#include "core/game_controller.h"
#include "core/player_score.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/model_instance.h"
#include "platform/render/model_library.h"
#include "platform/render/sprite_renderer.h"
#include "player/dmg_pole.h"
#include "player/figure_animator.h"
#include "player/jump_pad.h"
#include "player/network_character.h"
#include "player/network_player_state.h"
#include "player/player_force_reciever.h"
#include "player/player_health.h"
#include "player/player_layers.h"
#include "player/player_movement.h"
#include "player/player_setup.h"
#include "player/players_setup.h"
#include "player/revive_controller.h"
#include "player/revive_input.h"
#include "player/void_controller.h"
#include "settings/settings_list.h"

namespace bh::test {

namespace {

using engine::GameContext;
using engine::GameObject;
using engine::Vec3;

GameObject& box(GameContext& ctx, const char* name, Vec3 position, Vec3 size, bool trigger = false) {
  GameObject& o = ctx.createObject(name);
  o.transform().setPosition(position);
  auto& c = o.addComponent<physics::BoxCollider>();
  c.setSize(size);
  c.setTrigger(trigger);
  return o;
}

void buildLab(GameContext& ctx) {
  // The floor is 1 high and centred at y -0.5, which puts its top at y 0.
  box(ctx, "Floor", {0, -0.5f, 0}, {60, 1, 60}).setTag("Env");

  GameObject& camera = ctx.createObject("RoomCamera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({0, 20, -20});
  camera.addComponent<render::Camera>();

  GameObject& controller = ctx.createObject("Controller");
  controller.setTag("Controller");
  // The view id is fixed because each client builds its own controller from this code, and the
  // copies can only be matched over the network if they share an id.
  controller.addComponent<net::NetworkView>().setSceneViewId(1);
  auto& setup = controller.addComponent<PlayersSetup>();
  controller.addComponent<GameController>();
  // The order matters: entry i of spawnPoints is Lab::spawn[i], and tests compare positions
  // against that table.
  for (int i = 0; i < 4; ++i) {
    GameObject& point = ctx.createObject("PlayerSpawn" + std::to_string(i));
    point.transform().setPosition(Lab::spawn[i]);
    setup.spawnPoints.push_back(engine::makeRef(point));
  }

  auto& pad = box(ctx, "JumpPad", Lab::jumpPad, {2, 1, 2}, true).addComponent<JumpPad>();
  pad.dir = Lab::jumpPadDir;
  pad.force = Lab::jumpPadForce;

  // At 400 by 400 the trigger reaches 200 units out from the centre, while the floor ends at 30,
  // so a player who walks off an edge still falls into it.
  box(ctx, "Void", {0, Lab::voidDepth, 0}, {400, 4, 400}, true).addComponent<VoidController>();

  box(ctx, "DmgPole", Lab::dmgPole, {1, 4, 1}, true).addComponent<DmgPole>();
}

// The root carries the networking and the controller, with two children below it: the rig for the
// owning client and the body shown on the others. The children are built first because PlayerSetup
// and NetworkCharacter on the root refer to them.
void buildPlayer(GameObject& root) {
  GameContext& ctx = root.context();
  root.setTag("Player");
  root.addComponent<physics::CharacterController>().setRadius(0.4f);

  GameObject& rig = ctx.createObject("localPlayer", &root.transform());
  rig.setTag("LocalPlayer");
  rig.setLayer(kLayerLocalPlayer);
  // Tests look this child up by the name "Head" to read the owner's view rotation.
  GameObject& head = ctx.createObject("Head", &rig.transform());
  head.transform().setLocalPosition({0, 0.7f, 0});
  auto& hitBox = rig.addComponent<physics::CapsuleCollider>();
  hitBox.setRadius(0.4f);
  auto& movement = rig.addComponent<PlayerMovement>();
  movement.player = &rig.transform();
  movement.head = &head.transform();
  movement.fallDamage = 100.f;
  rig.addComponent<PlayerHealth>();
  rig.addComponent<PlayerForceReciever>();
  rig.addComponent<TestAmmoPurchase>();
  rig.addComponent<ReviveInput>();

  GameObject& body = ctx.createObject("networkPlayer", &root.transform());
  body.setLayer(kLayerNetworkPlayer);
  GameObject& bodyHead = ctx.createObject("BodyHead", &body.transform());
  bodyHead.transform().setLocalPosition({0, 0.7f, 0});
  GameObject& marker = ctx.createObject("Minimap", &body.transform());
  auto& sprite = marker.addComponent<render::SpriteRenderer>();
  // The reach of a revive: a trigger round the body.
  auto& reach = body.addComponent<physics::SphereCollider>();
  reach.setRadius(Lab::reviveReach);
  reach.setTrigger(true);
  auto& state = body.addComponent<NetworkPlayerState>();
  body.addComponent<TestShotEffects>();
  // The team-mate figure the game shows, posed from what the body does.
  GameObject& figure = ctx.createObject("Model", &body.transform());
  auto& clips = figure.addComponent<render::Animation>();
  // Clips must not start by themselves, since FigureAnimator decides what this component plays.
  clips.playAutomatically = false;
  figure.addComponent<render::ModelInstance>().load("Player/Teammate");
  body.addComponent<FigureAnimator>().figure = &clips;

  auto& playerSetup = root.addComponent<PlayerSetup>();
  playerSetup.localPlayer = engine::makeRef(rig);
  playerSetup.networkPlayer = engine::makeRef(body);
  auto& character = root.addComponent<NetworkCharacter>();
  // These are plain pointers into the body's own hierarchy, so the body has to live as long as the
  // root's NetworkCharacter uses them.
  character.nPlayerState = &state;
  character.showRotation = &bodyHead.transform();
  character.minimapRenderer = &sprite;
  root.addComponent<ReviveController>();
}

}  // namespace

// Has to run before the map loads, as the scene builder and templates are looked up by name from
// then on.
void installLab(game::GameClient& client) {
  GameContext& ctx = client.context();
  ctx.log().setEcho(false);
  ctx.scenes().setBuilder(engine::kSceneTestLab, buildLab);
  ctx.templates().add("Player", buildPlayer);
  // Adds nothing, so an object made from this template stays bare.
  ctx.templates().add("LocalUI", [](GameObject&) {});
  ctx.templates().add("ScoreManager", [](GameObject& o) { o.addComponent<PlayerScore>(); });
  // Stored before openLab calls prepare, so a test can override either value there.
  UPlayerPrefs::SetInt(ctx, SettingsList::sensitivity_key, Lab::sensitivity);
  UPlayerPrefs::SetInt(ctx, SettingsList::sensitivity_aiming_key, Lab::sensitivityAiming);
}

engine::GameContext& PlayerMatch::ctx(int i) { return client(i).context(); }

// A failed ASSERT leaves only this function, so callers check HasFatalFailure before using the
// match.
void PlayerMatch::openLab(int clients, const std::function<void(game::GameClient&)>& prepare) {
  game::MatchOptions options;
  options.clients = clients;
  // The callback keeps its own copy of prepare, so it stays valid after openLab has returned.
  options.onClientCreated = [prepare](game::GameClient& c) {
    installLab(c);
    if (prepare) prepare(c);
  };
  match = std::make_unique<game::LocalMatch>(options);
  ASSERT_TRUE(match->connectAll());
  ASSERT_TRUE(match->loadMap("TestLab"));
}

void PlayerMatch::start(int clients, const std::function<void(game::GameClient&)>& prepare) {
  openLab(clients, prepare);
  ASSERT_FALSE(HasFatalFailure());
  // Having its own player is not enough: each client must also see everyone else's. With 3
  // clients, each has to hold 3 player objects, 9 in all.
  ASSERT_TRUE(runUntil(
      [&] {
        for (int i = 0; i < match->clientCount(); ++i)
          if (!ownPlayer(i) || playerObjects(i) != match->clientCount()) return false;
        return true;
      },
      5.0));
}

void PlayerMatch::runFor(double seconds) {
  const double end = match->gameTime() + seconds;
  // Game time is a sum of frame steps, so rounding can leave it a hair below end; the 1e-9 keeps
  // that from costing an extra frame. The limit is one second longer than the wait, so the
  // condition normally ends the run.
  match->runUntil([&] { return match->gameTime() >= end - 1e-9; }, seconds + 1.0);
}

// Null until this client's player exists, which is what start polls for; a client that joins a
// running match has none.
engine::GameObject* PlayerMatch::ownPlayer(int i) { return PlayersSetup::shared(ctx(i)).localPlayer.get(); }

// The network's number for the client, which is what copyOf expects, not the index i.
int32_t PlayerMatch::actor(int i) { return client(i).network().localActor(); }

// Player objects are tagged "Player" while standing and "DownedPlayer" while down.
static std::vector<GameObject*> playersOn(GameContext& ctx) {
  // Standing players come first and downed ones after, so a player's place in the list shifts when
  // it goes down. Callers match by owner or count, never by position.
  std::vector<GameObject*> all = ctx.scenes().findGameObjectsWithTag("Player");
  for (GameObject* o : ctx.scenes().findGameObjectsWithTag(ReviveController::kDownedTag)) all.push_back(o);
  return all;
}

// Passing client i's own actor number finds its own player too. Null means that owner's object has
// not arrived on client i, or is gone.
engine::GameObject* PlayerMatch::copyOf(int i, int32_t owner) {
  for (GameObject* o : playersOn(ctx(i)))
    if (auto* view = o->getComponent<net::NetworkView>(); view && view->ownerActor() == owner) return o;
  return nullptr;
}

int PlayerMatch::playerObjects(int i) { return static_cast<int>(playersOn(ctx(i)).size()); }

}  // namespace bh::test
