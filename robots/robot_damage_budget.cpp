/*
 * Limits the robot damage accepted from each sender per time window, using a bound and per-sender
 * windows held in the game context's shared state.
 */
#include "robots/robot_damage_budget.h"

#include <algorithm>

#include "platform/engine/context.h"

namespace bh {

RobotDamageBudget::Shared& RobotDamageBudget::shared(engine::GameContext& context) { return context.state<Shared>(); }

void RobotDamageBudget::PublishWeapon(engine::GameContext& context, float damagePerSecond) {
  Shared& s = shared(context);
  if (damagePerSecond > s.strongestDamagePerSecond) s.strongestDamagePerSecond = damagePerSecond;
}

float RobotDamageBudget::Limit(engine::GameContext& context) { return shared(context).strongestDamagePerSecond * kMargin; }

float RobotDamageBudget::Admit(engine::GameContext& context, std::int32_t sender, float damage, double now) {
  const float limit = Limit(context);
  if (limit <= 0.f) return damage;
  Window& w = shared(context).windows[sender];
  // A window opens with a sender's report, not on whole clock seconds; the negative start marks an
  // entry the map has just created.
  if (w.start < 0 || now - w.start >= kWindowSeconds) w = Window{now, 0.f, false};
  // With a strongest weapon of 100 the limit is 300: after 250 dealt, a report of 80 yields 50 and
  // the next one 0. The clamp requires damage to be non-negative.
  const float admitted = std::clamp(limit - w.dealt, 0.f, damage);
  w.dealt += admitted;
  if (admitted < damage && !w.cutLogged) {
    w.cutLogged = true;
    context.log().warning("robot damage from actor {} refused beyond {} a second: cut {} of {}", sender, limit,
                          damage - admitted, damage);
  }
  return admitted;
}

}  // namespace bh
