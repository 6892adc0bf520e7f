#pragma once
// How the world controller treats one managed world canvas near the player:
// hide it while the player is behind it, or turn it round to face them.
// useAxes names the world axis on which "behind" is judged (1/-1 x, 2/-2 y,
// 3/-3 z; the sign says which side is behind; 0 judges on none).
#include <cstdint>

#include "platform/engine/component.h"

namespace bh {

class WorldCanvasGroupSettings : public engine::Component {
 public:
  bool flip = false;
  bool hideWhenBehind = false;
  std::int32_t useAxes = 0;
};

}  // namespace bh
