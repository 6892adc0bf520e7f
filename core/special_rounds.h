#pragma once
// The six special rounds, in the order of the round director's list (the
// order decides the draw). They keep no state.
#include "core/event_round.h"

namespace bh {

// A boss arrives on top of the round's own robots; the kill target stays.
class BossRound final : public IEventRound {
 public:
  std::string_view Name() const override { return "Special Delivery"; }
  float Weight() const override { return 1.f; }
  void OnStarted(RobotController& director) override;
  void OnEnded(RobotController&) override {}
};

class FasterRobotsRound final : public IEventRound, public IRobotSpeedRound {
 public:
  std::string_view Name() const override { return "Fast Robots"; }
  float Weight() const override { return 1.f; }
  void OnStarted(RobotController&) override {}
  void OnEnded(RobotController&) override {}
  float RobotSpeedMultiplier() const override { return 2.f; }
};

class FasterSpawnsRound final : public IEventRound, public IRobotSpawnDelayRound {
 public:
  std::string_view Name() const override { return "Quick Manufacturing"; }
  float Weight() const override { return 1.f; }
  void OnStarted(RobotController&) override {}
  void OnEnded(RobotController&) override {}
  float RobotSpawnDelay() const override { return 0.25f; }
  bool SpawnDelayIsMultiplicative() const override { return true; }
};

// Every player shrinks to 0.4 for the round and is set back to 1 after it.
class SmallPlayersRound final : public IEventRound {
 public:
  std::string_view Name() const override { return "Tiny Players"; }
  float Weight() const override { return 1.f; }
  void OnStarted(RobotController& director) override;
  void OnEnded(RobotController& director) override;
};

// Hits pay double; kills do not.
class DoublePointsRound final : public IEventRound, public IScoreMultiplierRound {
 public:
  std::string_view Name() const override { return "Double Points"; }
  float Weight() const override { return 1.f; }
  void OnStarted(RobotController&) override {}
  void OnEnded(RobotController&) override {}
  std::int32_t PointsHitMultiplier() const override { return 2; }
};

class MeleeOnlyRound final : public IEventRound, public IMeleeOnlyRound {
 public:
  std::string_view Name() const override { return "Melee Only Round"; }
  float Weight() const override { return 1.f; }
  void OnStarted(RobotController&) override {}
  void OnEnded(RobotController&) override {}
  bool AllowedToShoot() const override { return false; }
};

}  // namespace bh
