#pragma once
// How much robot damage each client may report in a second. Damage to a
// robot is decided on the hitter's client and sent to everyone
// (RegisterRobotDamage); a client that reports more than the strongest
// weapon of the game can deal (kMargin times over, for pellets passing
// through several robots and the head multiplier's spread) is cut to that
// bound, and the cut is logged. The local rig's weapons publish the bound
// when they are made; until then (no rig on this client yet) nothing is cut.
#include <cstdint>
#include <unordered_map>

namespace bh::engine {
class GameContext;
}

namespace bh {

class RobotDamageBudget {
 public:
  static constexpr float kMargin = 3.f;
  static constexpr double kWindowSeconds = 1.0;

  struct Window {
    double start = -1.0;
    float dealt = 0.f;
    bool cutLogged = false;
  };
  struct Shared {
    float strongestDamagePerSecond = 0.f;  // 0: not known yet, nothing is cut
    std::unordered_map<std::int32_t, Window> windows;  // by sender
  };
  static Shared& shared(engine::GameContext& context);

  // A weapon of the game deals up to `damagePerSecond`; the strongest counts.
  static void PublishWeapon(engine::GameContext& context, float damagePerSecond);
  // The damage per second allowed to one sender (0: unbounded).
  static float Limit(engine::GameContext& context);
  // The part of `damage` from `sender` that fits its budget at game time
  // `now` (all of it, part of it or 0); the rest is logged as cut, once per
  // sender and window.
  static float Admit(engine::GameContext& context, std::int32_t sender, float damage, double now);
};

}  // namespace bh
