#pragma once
// Switches its object off a while after it was switched on: pooled effects
// (hit sparks, casings) go back to their pool this way.
#include "platform/engine/component.h"
#include "platform/engine/delayed_calls.h"

namespace bh::content {

class DeactivateAfter : public engine::Component {
 public:
  float seconds = 1.f;

  void onEnable() override;
  void onDisable() override;

 private:
  engine::CallHandle pending_;
};

}  // namespace bh::content
