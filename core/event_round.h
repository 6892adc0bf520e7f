#pragma once
// A special round: one round in five changes the rules. Each special round
// names itself, carries a weight for the draw, may offer any of the rule
// changes below (by also deriving from their contracts) and has a start and
// an end action. The round director applies the rule changes it finds and
// restores them at the next break.
#include <cstdint>
#include <string_view>

namespace bh {

class RobotController;

class IEventRound {
 public:
  virtual ~IEventRound() = default;
  // Shown as "Special Round: <Name>!".
  virtual std::string_view Name() const = 0;
  // Relative chance in the draw.
  virtual float Weight() const = 0;
  // Run once the rule changes are applied, and at the break that ends the round.
  virtual void OnStarted(RobotController& director) = 0;
  virtual void OnEnded(RobotController& director) = 0;
};

// The robots of the round move this many times faster.
class IRobotSpeedRound {
 public:
  virtual ~IRobotSpeedRound() = default;
  virtual float RobotSpeedMultiplier() const = 0;
};

// The round director queues robots at another pace: its spawn delay is
// multiplied by RobotSpawnDelay (multiplicative) or replaced by it.
class IRobotSpawnDelayRound {
 public:
  virtual ~IRobotSpawnDelayRound() = default;
  virtual float RobotSpawnDelay() const = 0;
  virtual bool SpawnDelayIsMultiplicative() const = 0;
};

// Replaces the factor on the points for a hit.
class IScoreMultiplierRound {
 public:
  virtual ~IScoreMultiplierRound() = default;
  virtual std::int32_t PointsHitMultiplier() const = 0;
};

// Replaces whether firearms may fire (melee always works).
class IMeleeOnlyRound {
 public:
  virtual ~IMeleeOnlyRound() = default;
  virtual bool AllowedToShoot() const = 0;
};

}  // namespace bh
