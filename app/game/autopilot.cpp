/*
 * Damages the nearest living robot that is in range and in line of sight of the local player's
 * eye. A step ends early without an active player or before the next hit time, then scans the
 * tagged robots and hits the one it kept. That time lives in the context's state, not in the
 * object, so one Autopilot can step several clients.
 */
#include "app/game/autopilot.h"

#include <limits>

#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "player/players_setup.h"
#include "robots/robot_health.h"

namespace bh::game {

namespace {
// The next hit time of each client's gunner.
struct AutopilotState {
  double nextShot = 0;
};
}  // namespace

void Autopilot::step(engine::GameContext& context) {
  engine::GameObject* player = PlayersSetup::shared(context).localPlayer.get();
  if (!player || !player->activeInHierarchy()) return;
  AutopilotState& state = context.state<AutopilotState>();
  const double now = context.clock().time;
  if (now < state.nextShot) return;

  const engine::Vec3 eye = player->transform().position() + engine::Vec3(0.f, 1.6f, 0.f);
  physics::Physics& physics = physics::Physics::of(context);
  RobotHealth* target = nullptr;
  float best = options_.range;
  for (engine::GameObject* robot : context.scenes().findGameObjectsWithTag("Robot")) {
    auto* health = robot->getComponent<RobotHealth>();
    if (!health || health->dead) continue;
    const engine::Vec3 aim = robot->transform().position() + engine::Vec3(0.f, 1.f, 0.f);
    const engine::Vec3 to = aim - eye;
    const float distance = engine::magnitude(to);
    // Since best shrinks to the nearest clear robot, farther ones cost no ray. The lower bound
    // keeps the division below away from zero.
    if (distance >= best || distance < 1e-3f) continue;
    if (physics.raycast(eye, to / distance, distance, options_.sightBlockers)) continue;  // behind a wall
    best = distance;
    target = health;
  }
  if (!target) return;
  // Only a hit starts the interval; without a target the next step searches again.
  state.nextShot = now + options_.interval;
  target->TakeDamage(options_.damage, false);
}

}  // namespace bh::game
