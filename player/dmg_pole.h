#pragma once
// A scene hazard: a trigger volume that hurts the player touching it by
// `dmg` every `waitTime` seconds. Only the local player's capsule is enabled
// on each client, so every client hurts only its own player.
#include "platform/engine/component.h"
#include "platform/physics/trigger_listener.h"

namespace bh {

class DmgPole : public engine::Component, public physics::TriggerListener {
 public:
  bool canDmg = true;
  float waitTime = 1.f;  // seconds between two hits
  float dmg = 60.f;

  void onTriggerEnter(physics::Collider& other) override { hurt(other); }
  void onTriggerStay(physics::Collider& other) override { hurt(other); }

 private:
  void hurt(physics::Collider& other);
};

}  // namespace bh
