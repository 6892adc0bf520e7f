/*
 * Gives a raw stick vector a new length between 0 and 1 and keeps its direction.
 */
#include "platform/input/stick_shape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace bh::input {

glm::vec2 shapeStick(glm::vec2 raw, float deadZone, float exponent) {
  const float length = glm::length(raw);
  deadZone = std::clamp(deadZone, 0.0f, 0.95f);
  if (!(length > deadZone)) return {0, 0};  // also NaN
  // Dead zone 0.2 and length 0.6 give 0.5, which exponent 2 turns into 0.25; lengths above 1 count
  // as 1.
  const float t = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
  const float shaped = std::pow(t, std::max(exponent, 0.1f));
  return raw / length * shaped;
}

}  // namespace bh::input
