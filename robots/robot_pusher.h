#pragma once
// A trigger volume that nudges robots out of places they must not stand
// (spawn doors, corners): while a robot's character controller stays
// inside, each physics step moves it forward at 3 units per second.
#include "platform/engine/component.h"
#include "platform/physics/trigger_listener.h"

namespace bh {

class RobotPusher : public engine::Component, public physics::TriggerListener {
 public:
  float pushSpeed = 3.f;

  void onTriggerStay(physics::Collider& other) override;
};

}  // namespace bh
