#pragma once
// The five touch buttons' stored layout, in the order shoot, reload, aim,
// switch, melee: their position and size keys and defaults, and how a
// stored layout reads. The layout editor, the settings store's reset and
// the match HUD all go through this one table, so the buttons land where
// the editor put them.
#include <array>
#include <string_view>

#include "platform/engine/math.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

struct ButtonLayout {
  static constexpr int kButtons = 5;
  enum Index { Shoot = 0, Reload, Aim, Switch, Melee };

  struct Keys {
    std::string_view posX, posY, width, height;
    engine::Vec2 defaultPosition, defaultSize;
  };
  static const std::array<Keys, kButtons>& keys();

  struct Rect {
    engine::Vec2 position, size;  // anchored position and size, canvas units
  };
  // The stored rectangle of button `i`; a layout never stored (both sizes
  // read 0) is the default one, not five invisible buttons in the middle.
  static Rect read(engine::GameContext& context, int i);
  // Stores the default position and size of all five.
  static void storeDefaults(engine::GameContext& context);
};

}  // namespace bh
