#pragma once
// A scene trigger volume under the map: the local player's capsule (the only
// enabled player capsule on a client, tagged "Player") entering it is put
// back on its spawn point.
#include "platform/engine/component.h"
#include "platform/physics/trigger_listener.h"

namespace bh {

class PlayersSetup;

class VoidController : public engine::Component, public physics::TriggerListener {
 public:
  PlayersSetup* ps = nullptr;  // on the object tagged "Controller", when first active

  void onStart() override;
  void onTriggerEnter(physics::Collider& other) override;
};

}  // namespace bh
