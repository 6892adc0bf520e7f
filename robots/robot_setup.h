#pragma once
// A robot's role on the field: it listens for the round director's phase
// changes and the end of the match (the master client then removes it over
// the network), and it turns the robot into an inert, untargetable wreck
// when it dies or when this client joined during the running round.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh {

class RobotSetup : public engine::Component {
 public:
  // Switched off when the robot dies or is shown disabled (from the template).
  std::vector<engine::Ref<engine::Component>> componentsToDisableOnDeath;
  // The robot's visible working parts and its hurt sparks, hidden when disabled.
  engine::Ref<engine::GameObject> robotComponentsParent;
  engine::Ref<engine::GameObject> hurtSparks;
  // The boss template sets this; it selects the boss health.
  bool isBoss = false;

  // Turns the robot into an inert, non-targetable object.
  void DisableComponents();
  // The round director's phase change: `ended` is true when a fighting phase
  // begins, and the master removes every robot that is still around.
  void RoundChanged(bool ended);
  // The match is over: the master removes every robot.
  void GameOver();
  // DisableComponents has run on this copy.
  bool disabled() const { return disabled_; }

  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  void disableIfJoinedThisRound();

  engine::Subscription roundSub_, gameOverSub_;
  bool disabled_ = false;
};

}  // namespace bh
