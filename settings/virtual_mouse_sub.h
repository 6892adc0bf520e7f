#pragma once
// Adds one interface raycaster to what the virtual E-key pointer tests, on
// top of every active raycaster of the scene (a world canvas the player
// clicks by looking at it).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class GraphicRaycaster;
}

namespace bh {

class VirtualMouseSub : public engine::Component {
 public:
  engine::Ref<ui::GraphicRaycaster> raycaster;

  struct Shared {
    std::vector<VirtualMouseSub*> enabled;  // in the order they were enabled
  };
  static Shared& shared(engine::GameContext& context);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace bh
