#pragma once
// The six special rounds, in the order of the round director's list (the
// order decides the draw). They keep no state.
#include "core/event_round.h"

namespace bh {

// A special round with a fixed name and weight whose start and end actions
// do nothing unless it says otherwise.
class NamedEventRound : public IEventRound {
 public:
  explicit NamedEventRound(std::string_view name, float weight = 1.f) : name_(name), weight_(weight) {}
  std::string_view Name() const override { return name_; }
  float Weight() const override { return weight_; }
  void OnStarted(RobotController&) override {}
  void OnEnded(RobotController&) override {}

 private:
  std::string_view name_;
  float weight_;
};

// A boss arrives on top of the round's own robots; the kill target stays.
class BossRound final : public NamedEventRound {
 public:
  BossRound() : NamedEventRound("Special Delivery") {}
  void OnStarted(RobotController& director) override;
};

class FasterRobotsRound final : public NamedEventRound, public IRobotSpeedRound {
 public:
  FasterRobotsRound() : NamedEventRound("Fast Robots") {}
  float RobotSpeedMultiplier() const override { return 2.f; }
};

class FasterSpawnsRound final : public NamedEventRound, public IRobotSpawnDelayRound {
 public:
  FasterSpawnsRound() : NamedEventRound("Quick Manufacturing") {}
  float RobotSpawnDelay() const override { return 0.25f; }
  bool SpawnDelayIsMultiplicative() const override { return true; }
};

// Every player shrinks to 0.4 for the round and is set back to 1 after it.
class SmallPlayersRound final : public NamedEventRound {
 public:
  SmallPlayersRound() : NamedEventRound("Tiny Players") {}
  void OnStarted(RobotController& director) override;
  void OnEnded(RobotController& director) override;
};

// Hits pay double; kills do not.
class DoublePointsRound final : public NamedEventRound, public IScoreMultiplierRound {
 public:
  DoublePointsRound() : NamedEventRound("Double Points") {}
  std::int32_t PointsHitMultiplier() const override { return 2; }
};

class MeleeOnlyRound final : public NamedEventRound, public IMeleeOnlyRound {
 public:
  MeleeOnlyRound() : NamedEventRound("Melee Only Round") {}
  bool AllowedToShoot() const override { return false; }
};

}  // namespace bh
