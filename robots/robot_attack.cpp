#include "robots/robot_attack.h"


#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"
#include "player/player_health.h"
#include "robots/robot_animations.h"
#include "robots/robot_names.h"
#include "robots/robot_sounds.h"

namespace bh {

void RobotAttack::onCreate() {
  view_ = getComponent<net::NetworkView>();
  animations_ = getComponent<RobotAnimations>();
  sounds_ = getComponent<RobotSounds>();
  // Any client whose own player the robot hit shows the blow everywhere.
  if (view_) showSub_ = view_->onRpcFromAnyone<>(robot_names::kShowDmg, [this] { ShowDmg(); });
}

void RobotAttack::onDestroy() { showSub_.reset(); }

// The reach check repeats every rangeCheckRate seconds from when the attack
// is enabled; switching the attack off at the robot's death ends it. It runs
// at the start of the frame's update, before the attack decision, so a
// player who has stepped out of reach is never hit on a stale check.
void RobotAttack::onEnable() { nextRangeCheck_ = clock().time; }

void RobotAttack::onDisable() { inRange = false; }

void RobotAttack::checkRange() {
  const engine::Transform& t = transform();
  const engine::Vec3 start = t.position() + t.forward() * rangeCheckOffsetZ + t.up() * rangeCheckOffsetY;
  const bool hit =
      !physics::Physics::of(context()).sphereCastAll(start, rangeCheckRaduis, t.forward(), rangeCheckDist, playerMask).empty();
  if (hit && !inRange) initialInRangeAttackDelayTimeStamp = clock().time + initialInRangeAttackDelay;
  inRange = hit;
}

void RobotAttack::onUpdate() {
  const double now = clock().time;
  if (now + 1e-5 >= nextRangeCheck_) {  // the engine's tolerance for timed waits
    checkRange();
    nextRangeCheck_ += rangeCheckRate;
    if (nextRangeCheck_ <= now) nextRangeCheck_ = now + rangeCheckRate;
  }
  if (now > initialInRangeAttackDelayTimeStamp && inRange && !heatedUp && DealDamage() && view_)
    view_->call(robot_names::kShowDmg, net::RpcTarget::All);
}

bool RobotAttack::DealDamage() {
  engine::GameObject* local = context().scenes().findWithTag(robot_names::kLocalPlayer);
  PlayerHealth* health = local ? local->getComponent<PlayerHealth>() : nullptr;
  if (!health || health->Downed()) return false;
  health->TakeDamage(attackDamage);
  heatedUp = true;
  coolDown_ = invoke([this] { heatedUp = false; }, attackDelay);
  return true;
}

void RobotAttack::ShowDmg() {
  if (RobotController::shared(context()).joinedThisRound) return;
  if (animations_) animations_->PlayAttackAnim();
  if (sounds_) sounds_->PlayAttackSound();
}

}  // namespace bh
