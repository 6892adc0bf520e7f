#pragma once
// The first-person arms that hold a gun: a model under the gun's model
// node, so they move with its recoil and reload. Their suit parts wear the
// player's colour from the settings, when first active and on every
// settings change.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "settings/suit_parts.h"

namespace bh {

class WeaponArms : public engine::Component {
 public:
  void onStart() override;
  void onDestroy() override;
  void Apply();

 private:
  SuitParts suit_;
  engine::Subscription onSave_;
};

}  // namespace bh
