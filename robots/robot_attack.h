#pragma once
// A robot's attack on players it has reached. Each client checks, for every
// robot, whether its own player stands in front of the robot, and if so
// damages its own player (never another client's) and tells every client to
// play the robot's attack clip and sound (ShowDmg). The first hit comes
// `initialInRangeAttackDelay` seconds after the player came into reach,
// then one every `attackDelay` seconds while the player stays.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/physics/collision_matrix.h"

namespace bh::net {
class NetworkView;
}

namespace bh {

class RobotAnimations;
class RobotSounds;

class RobotAttack : public engine::Component {
 public:
  // Layers whose colliders count as a player in reach: the local player's
  // standing character (layer 13) and not the other players' bodies.
  physics::LayerMask playerMask = physics::layerBit(13);
  float rangeCheckRate = 0.1f;     // seconds between two reach checks
  float rangeCheckRaduis = 0.6f;   // radius of the swept sphere
  float rangeCheckDist = 0.1f;     // how far the sphere is swept forward
  float rangeCheckOffsetZ = 0.5f;  // start of the sweep, ahead of the robot
  float rangeCheckOffsetY = 1.f;   // start of the sweep, above the robot's origin
  float attackDamage = 50.f;
  float attackDelay = 1.f;                 // cool-down after an attack
  float initialInRangeAttackDelay = 0.2f;  // grace time after first reaching a player
  bool inRange = false;
  double initialInRangeAttackDelayTimeStamp = 0;
  bool heatedUp = false;  // cooling down after an attack

  bool InRange() const { return inRange; }
  // Damages this client's own player; false when there is none or it is down.
  bool DealDamage();

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void checkRange();
  void ShowDmg();

  net::NetworkView* view_ = nullptr;
  RobotAnimations* animations_ = nullptr;
  RobotSounds* sounds_ = nullptr;
  double nextRangeCheck_ = 0;
  engine::CallHandle coolDown_;
  engine::Subscription showSub_;
};

}  // namespace bh
