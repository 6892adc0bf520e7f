#pragma once
// Shows its particle objects for `disableTime` seconds whenever it is
// enabled, then hides them and its own object.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh {

class EnableDisable : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> particleSystems;
  float disableTime = 1.f;

  void onEnable() override;

 private:
  engine::Routine run();
};

}  // namespace bh
