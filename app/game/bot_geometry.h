#pragma once
// Small geometry the bot's brain and errands share: flat (ground-plane)
// vectors and distances, yaw and pitch of a direction, angles between
// directions, in degrees.
#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"

namespace bh::game::bot {

inline constexpr float kDegrees = 57.29577951308232f;

inline engine::Vec3 flat(engine::Vec3 v) { return {v.x, 0.f, v.z}; }

inline float flatDistance(engine::Vec3 a, engine::Vec3 b) { return engine::magnitude(flat(a - b)); }

// Yaw of a direction in degrees; positive yaw turns +z towards +x.
inline float yawOf(engine::Vec3 d) { return std::atan2(d.x, d.z) * kDegrees; }

// Pitch of a direction in degrees; positive pitch looks down.
inline float pitchOf(engine::Vec3 d) { return std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees; }

inline float wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.f, 360.f);
  if (degrees < 0.f) degrees += 360.f;
  return degrees - 180.f;
}

inline float angleBetween(engine::Vec3 a, engine::Vec3 b) {
  const float la = engine::magnitude(a), lb = engine::magnitude(b);
  if (la < 1e-6f || lb < 1e-6f) return 180.f;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kDegrees;
}

inline engine::Vec3 turnedAboutUp(engine::Vec3 v, float degrees) {
  const float r = degrees / kDegrees, c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

}  // namespace bh::game::bot
