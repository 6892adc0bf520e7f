#pragma once
// Picks which of the map's four shadow-casting lights is on: the one set up
// for the stored shadow quality (1 low, 2 medium, 3 high, 4 ultra); with
// shadows off (0) or any other value none of them. Applied when first
// active and on every settings change.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh {

class QualityApplier : public engine::Component {
 public:
  engine::Ref<engine::GameObject> realtimeShadowLight_LOW;
  engine::Ref<engine::GameObject> realtimeShadowLight_MEDIUM;
  engine::Ref<engine::GameObject> realtimeShadowLight_HIGH;
  engine::Ref<engine::GameObject> realtimeShadowLight_ULTRA;

  void onEnable() override;
  void onDisable() override;
  void onStart() override;

  void ApplyQualitySettings();

 private:
  engine::Subscription onSave_;
};

}  // namespace bh
