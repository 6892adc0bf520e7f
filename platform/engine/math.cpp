/*
 * Provides the engine's rotation, interpolation, angle and vector helpers on top of glm. Public
 * angles are in degrees and are converted to radians at the glm calls. Inputs too short to have a
 * direction get a fixed fallback, such as the identity rotation or a zero vector, instead of a
 * division by zero. The angle helpers build on repeat() and deltaAngle(), so they take the short
 * way round, and the smoothDamp overloads share damping().
 */
#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>

namespace bh::engine {
namespace {

float wrapDegrees360(float deg) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 in the next step.
  float r = std::fmod(deg, 360.f);
  if (r < 0.f) r += 360.f;
  if (r >= 360.f) r = 0.f;  // -tiny + 360 rounds to 360 in float
  return r;
}

// Any unit vector perpendicular to the unit vector v.
Vec3 anyPerpendicular(Vec3 v) {
  // The helper axis must not be nearly parallel to v, or the cross product would be too short to
  // normalize.
  Vec3 other = std::fabs(v.x) < 0.9f ? kRight : kUp;
  return glm::normalize(glm::cross(v, other));
}

// Shared by the smoothDamp overloads: the spring's stiffness and the decay
// over dt (a Taylor approximation of exp(-omega * dt)).
struct Damping {
  float omega;
  float decay;
};
// For smoothTime 0.5 and dt 0.1, omega is 4, x is 0.4 and decay is about 0.670, close to
// exp(-0.4).
Damping damping(float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  return {omega, 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

Quat euler(Vec3 d) {
  const Quat qx = glm::angleAxis(glm::radians(d.x), kRight);
  const Quat qy = glm::angleAxis(glm::radians(d.y), kUp);
  const Quat qz = glm::angleAxis(glm::radians(d.z), kForward);
  // Read right to left: roll about z is applied first, then pitch about x, then yaw about y.
  // eulerAngles() relies on this order.
  return qy * qx * qz;
}

Vec3 eulerAngles(Quat q) {
  // For R = Ry * Rx * Rz the forward column is (cos p sin y, -sin p, cos p cos y)
  // and the y components of the right and up columns are sin r cos p and cos r cos p.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinPitch = std::clamp(-m[2].y, -1.f, 1.f);
  // asin limits pitch to -90..90, so other angles may come back for the same rotation: (100, 0, 0)
  // returns as about (80, 180, 180).
  float pitch = std::asin(sinPitch);
  float yaw = 0.f;
  float roll = 0.f;
  if (std::fabs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2].x, m[2].z);
    roll = std::atan2(m[0].y, m[1].y);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    yaw = std::atan2(-m[0].z, m[0].x);
  }
  return {wrapDegrees360(glm::degrees(pitch)), wrapDegrees360(glm::degrees(yaw)),
          wrapDegrees360(glm::degrees(roll))};
}

Quat angleAxis(float degrees, Vec3 axis) {
  const float len = glm::length(axis);
  if (len < 1e-9f) return identityRotation();
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-9f || lt < 1e-9f) return identityRotation();
  const Vec3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d >= 1.f - 1e-6f) return identityRotation();
  // For opposite vectors both 1 + d and the cross product vanish, so the formula below has no
  // axis; a half turn about any perpendicular does the job.
  if (d <= -1.f + 1e-6f) return glm::angleAxis(glm::pi<float>(), anyPerpendicular(a));
  const Vec3 axis = glm::cross(a, b);
  // Normalizing (1 + d, a x b) gives the half-angle quaternion without trigonometry: at 90 degrees
  // d is 0 and the axis has length 1, so both parts become 0.707.
  return glm::normalize(Quat{1.f + d, axis.x, axis.y, axis.z});
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  if (len < 1e-9f) return identityRotation();
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // A zero up vector also ends here.
  if (glm::length(r) < 1e-6f) return fromToRotation(kForward, f);  // up parallel to forward
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float angle(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped; the result lies in
  // 0-180.
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return glm::degrees(2.f * std::acos(d));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  const float a = angle(from, to);
  if (a < 1e-6f) return to;
  const float t = std::min(1.f, maxDegrees / a);
  return glm::slerp(from, to, t);
}

Quat slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat lerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  // Flipping b takes the shorter arc; without it, a and -a would cancel to zero at t = 0.5.
  if (glm::dot(a, b) < 0.f) b = -b;
  return glm::normalize(a * (1.f - t) + b * t);
}

// Turns the direction and blends the length separately: lengths 2 and 4 at 90 degrees give length
// 3 at 45 degrees for t = 0.5.
Vec3 slerp(Vec3 a, Vec3 b, float t) {
  t = clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return lerp(a, b, t);
  const Vec3 na = a / la, nb = b / lb;
  const float theta = std::acos(std::clamp(glm::dot(na, nb), -1.f, 1.f));
  if (theta < 1e-6f) return lerp(a, b, t);
  Vec3 axis = glm::cross(na, nb);
  axis = glm::length(axis) < 1e-6f ? anyPerpendicular(na) : glm::normalize(axis);
  const Vec3 dir = glm::angleAxis(theta * t, axis) * na;
  return dir * (la + (lb - la) * t);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Also works for a descending range: a = 10, b = 0 and value 7.5 give 0.25.
float inverseLerp(float a, float b, float value) {
  if (a == b) return 0.f;
  return clamp01((value - a) / (b - a));
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

// A critically damped spring step; the caller keeps velocity between calls. From 0 to 10 at rest,
// with smoothTime 0.5, dt 0.1 and no effective speed limit, change is -10 and temp -4, so the
// output is about 0.62 and velocity about 10.7.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  if (dt <= 0.f) return current;
  // Clamped here too because maxChange uses it; zero times an infinite maxSpeed would be NaN.
  smoothTime = std::max(0.0001f, smoothTime);
  const auto [omega, decay] = damping(smoothTime, dt);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  // The speed limit works by pulling towards a nearer target, at most maxChange away.
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((originalTarget - current > 0.f) == (output > originalTarget)) {
    output = originalTarget;  // would overshoot: stop on the target
    velocity = 0.f;
  }
  return output;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  if (dt <= 0.f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const auto [omega, decay] = damping(smoothTime, dt);
  const Vec3 originalTarget = target;
  const Vec3 change = clampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  Vec3 output = target + (change + temp) * decay;
  // Past the target when the step beyond it points the same way as the path to it.
  if (glm::dot(originalTarget - current, output - originalTarget) > 0.f) {
    output = originalTarget;
    velocity = Vec3{0.f};
  }
  return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed) {
  // Heads for the nearest equivalent of target, so going from 350 to 10 settles at 370.
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, dt,
                    maxSpeed);
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// With lo above hi this returns lo, where std::clamp would be undefined.
float clamp(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
int clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDistance || len < 1e-9f) return target;
  return current + d / len * maxDistance;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = deltaAngle(current, target);
  // Within reach it returns target as given: from 350 to 10, a maxDelta of 30 gives 10, while 5
  // gives 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return moveTowards(current, current + delta, maxDelta);
}

float repeat(float t, float length) {
  if (length <= 0.f) return 0.f;
  // floor makes negative input wrap upwards: -30 with length 360 gives 330. Rounding may still
  // yield length itself.
  return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

// Rises to length and falls back over a period of twice length: with length 3, t = 4 gives 2.
float pingPong(float t, float length) {
  t = repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}

// The result lies above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
float deltaAngle(float a, float b) {
  float d = repeat(b - a, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}

bool approximately(float a, float b) {
  // The tolerance scales with the larger value, and the tiny floor lets two zeros pass the strict
  // comparison. Near zero it is very tight: 0 and 1e-7 do not match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-30f);
}

float angle(Vec3 a, Vec3 b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.f, 1.f)));
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float a = angle(from, to);
  // Positive when the cross product points to the same side as axis, or is perpendicular to it.
  return glm::dot(axis, glm::cross(from, to)) < 0.f ? -a : a;
}

float distance(Vec3 a, Vec3 b) { return glm::length(b - a); }
float magnitude(Vec3 v) { return glm::length(v); }
float sqrMagnitude(Vec3 v) { return glm::dot(v, v); }

Vec3 normalized(Vec3 v) {
  const float len = glm::length(v);
  return len < 1e-9f ? Vec3{0.f} : v / len;
}

Vec3 clampMagnitude(Vec3 v, float maxLength) {
  const float len = glm::length(v);
  if (len <= maxLength || len < 1e-9f) return v;
  return v / len * maxLength;
}

Vec3 project(Vec3 v, Vec3 onNormal) {
  const float sq = glm::dot(onNormal, onNormal);
  if (sq < 1e-15f) return Vec3{0.f};
  // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2, 0,
  // 0) gives (3, 0, 0).
  return onNormal * (glm::dot(v, onNormal) / sq);
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }
// Unlike in project(), normal must have unit length here.
Vec3 reflect(Vec3 direction, Vec3 normal) { return glm::reflect(direction, normal); }
Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }

Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns applies scale before rotation, and the translation last.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4{position, 1.f};
  return m;
}

}  // namespace bh::engine
