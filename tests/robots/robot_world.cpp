/*
 * Builds the physical world of the robot tests in code: an arena with a scanned path grid,
 * complete robots, and simple player bodies. The arena comes first, since its colliders are what
 * the path scan reads. Robots are made either directly by spawnRobot or from a registered
 * template, and both ways run buildRobot, so they have the same parts. Layers tie the pieces
 * together: the grid, the oil and track effects and the attack each look for objects by the layers
 * given here.
 */
#include "tests/robots/robot_world.h"

#include "platform/audio/audio_source.h"
#include "platform/net/network_view.h"
#include "platform/pathfinding/path_service.h"
#include "platform/pathfinding/seeker.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "robots/ai_target.h"
#include "robots/robot_target.h"
#include "robots/path_follower.h"
#include "robots/robot_animations.h"
#include "robots/robot_attack.h"
#include "robots/robot_effects.h"
#include "robots/robot_health.h"
#include "robots/robot_movement_effects.h"
#include "robots/robot_network_sync.h"
#include "robots/robot_setup.h"
#include "robots/robot_sounds.h"

namespace bh::test {

namespace {
void solid(engine::GameContext& c, const char* name, engine::Vec3 center, engine::Vec3 size, int layer) {
  engine::GameObject& o = c.createObject(name);
  o.setLayer(layer);
  o.setTag("Env");
  o.transform().setPosition(center);
  o.addComponent<physics::BoxCollider>().setSize(size);
}
}  // namespace

void buildArena(engine::GameContext& c, const ArenaOptions& options) {
  const float s = options.size;
  // The box is 1 high and centred at -0.5, so its top is at y = 0, where feet are placed.
  solid(c, "Floor", {0, -0.5f, 0}, {s, 1, s}, kFloorLayer);
  if (options.dividingWall) {
    // The wall runs along z = 0 with a gap from x = 6 to 9. For a size of 40 the west part spans
    // -20 to 6 and the east part 9 to 20. The size must exceed 18, or the east part has no width
    // left.
    const float west = -s / 2;
    solid(c, "WallWest", {(west + 6.f) / 2, 1.5f, 0}, {6.f - west, 3, 1}, kWallLayer);
    solid(c, "WallEast", {(9.f + s / 2) / 2, 1.5f, 0}, {s / 2 - 9.f, 3, 1}, kWallLayer);
  }
  nav::PathService& paths = nav::PathService::of(c);
  // Without worker threads the paths found do not depend on thread timing.
  paths.setWorkerThreads(0);
  nav::GridSettings grid;
  grid.center = {0, 0, 0};
  grid.cellSize = options.cellSize;
  // The cast cuts fractions: 40 / 0.5 gives 80 cells, but 10 / 0.3 gives 33, which cover only 9.9.
  // Choose a cell size that divides the arena size.
  grid.width = grid.depth = static_cast<int>(s / options.cellSize);
  grid.minHeight = -2.f;
  grid.maxHeight = 5.f;
  grid.walkableMask = physics::layerMask({kFloorLayer});
  grid.obstacleMask = physics::layerMask({kWallLayer});
  paths.configure(grid);
  // Scanning comes last because it needs both the settings and the colliders created above.
  paths.scan();
}

// Adds the components to an existing root and wires their references by hand. Many references are
// set only after their component was added, so a caller should hold back activation until this
// returns, as spawnRobot does.
void buildRobot(engine::GameObject& root, const RobotOptions& options) {
  engine::GameContext& c = root.context();
  root.setTag("Robot");
  root.setLayer(kRobotLayer);
  root.addComponent<net::NetworkView>();
  auto& capsule = root.addComponent<physics::CharacterController>();
  capsule.setRadius(0.4f);
  capsule.setHeight(1.8f);
  // Half the height of 1.8, which puts the root's position at the robot's feet.
  capsule.setCenter({0, 0.9f, 0});
  root.addComponent<nav::Seeker>();
  // A robot gets exactly one chooser. The cast gives both branches the common base type, so the
  // rest of the setup need not know which was picked.
  RobotTargetChooser& chooser = options.robotTarget ? static_cast<RobotTargetChooser&>(root.addComponent<RobotTarget>())
                                                    : root.addComponent<AITarget>();
  auto& follower = root.addComponent<PathFollower>();
  // Stays null for a robot without an attack, and is then left out of the death list below.
  RobotAttack* attack = nullptr;
  if (options.attack) {
    attack = &root.addComponent<RobotAttack>();
    attack->playerMask = physics::layerBit(kLayerLocalPlayer);
  }
  root.addComponent<RobotHealth>();

  engine::GameObject& parts = c.createObject("Parts", &root.transform());
  engine::GameObject& tracks = c.createObject("Tracks", &parts.transform());
  tracks.addComponent<render::MeshRenderer>();
  engine::GameObject& feet = c.createObject("Feet", &parts.transform());
  engine::GameObject& sparksObject = c.createObject("Sparks", &root.transform());
  auto& sparks = sparksObject.addComponent<render::ParticleSystem>();
  // Sparks playing from the start would make a healthy robot look hurt to the tests.
  sparks.settings.playOnAwake = false;
  engine::GameObject& debris = c.createObject("Pieces", &root.transform());
  auto& pieces = debris.addComponent<render::ParticleSystem>();
  pieces.settings.playOnAwake = false;
  pieces.settings.looping = false;

  auto& effects = root.addComponent<RobotEffects>();
  effects.sparks = &sparks;
  effects.pieces = &pieces;
  // One particle system serves as pieces, death sparks and fireball, so these three cannot be told
  // apart by which system plays.
  effects.deathSparks = &pieces;
  effects.fireball = &pieces;
  effects.oilMask = physics::layerMask({kFloorLayer, kWallLayer});
  for (int i = 0; i < 5; ++i) root.addComponent<audio::AudioSource>();
  root.addComponent<RobotSounds>();
  // Clips move the robot's parts, not the robot itself.
  auto& clips = root.addComponent<render::Animation>();
  clips.playAutomatically = false;
  // These names must match the attack and random lists set below.
  for (const char* name : {"Attack", "Idle"}) {
    auto clip = std::make_shared<render::AnimationClip>(name);
    clip->addPositionKey("Parts", 0.f, {0, 0, 0});
    clip->addPositionKey("Parts", 0.5f, {0, 0, 0.1f});
    clips.addClip(clip, name);
  }
  auto& animations = root.addComponent<RobotAnimations>();
  animations.attackAnimations = {"Attack"};
  animations.randomAnimations = {"Idle"};
  auto& movement = root.addComponent<RobotMovementEffects>();
  movement.trackRenderer = tracks.getComponent<render::MeshRenderer>();
  movement.trackMask = physics::layerMask({kFloorLayer});
  movement.feet = &feet.transform();
  root.addComponent<RobotNetworkSync>();

  auto& setup = root.addComponent<RobotSetup>();
  // What stops working at death: choosing a target, walking and, if present, attacking.
  setup.componentsToDisableOnDeath = {engine::makeRef<engine::Component>(&chooser),
                                      engine::makeRef<engine::Component>(&follower)};
  if (attack) setup.componentsToDisableOnDeath.push_back(engine::makeRef<engine::Component>(attack));
  // Tracks and feet are children of Parts and vanish with it. Sparks and Pieces hang on the root,
  // so hiding Parts does not touch them.
  setup.robotComponentsParent = engine::makeRef(parts);
  setup.hurtSparks = engine::makeRef(sparksObject);
  setup.isBoss = options.boss;
}

engine::GameObject& spawnRobot(engine::GameContext& context, engine::Vec3 feet, const RobotOptions& options) {
  // Held until the function returns, so the components wake up with the position and all
  // references in place.
  auto deferred = context.deferActivation();
  engine::GameObject& robot = context.createObject("Robot");
  robot.transform().setPosition(feet);
  buildRobot(robot, options);
  return robot;
}

void addRobotTemplate(engine::GameContext& context, const std::string& path, const RobotOptions& options) {
  // The options are captured by copy because the template is used long after this call, when the
  // caller's object may be gone.
  context.templates().add(path, [options](engine::GameObject& root) { buildRobot(root, options); });
}

// Just a tagged, layered capsule without player logic. The caller picks tag and layer, which
// decide who can find it.
engine::GameObject& addPlayer(engine::GameContext& context, engine::Vec3 feet, int layer, const std::string& tag) {
  engine::GameObject& player = context.createObject("PlayerBody");
  player.setTag(tag);
  player.setLayer(layer);
  player.transform().setPosition(feet);
  auto& capsule = player.addComponent<physics::CharacterController>();
  capsule.setRadius(0.4f);
  capsule.setHeight(1.8f);
  capsule.setCenter({0, 0.9f, 0});
  return player;
}

}  // namespace bh::test
