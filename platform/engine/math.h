#pragma once
// Vector and rotation maths on GLM with the engine's conventions: left-handed
// coordinates, y up, +z forward, +x right, angles in degrees. Rotations by a
// positive angle turn clockwise when seen from the axis' positive end
// (positive yaw turns +z towards +x, positive pitch turns +z towards -y).
//
// Always brace-initialise GLM types (`Vec3 v{}`): their default constructor
// leaves the components undefined.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace bh::engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kBack{0.f, 0.f, -1.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kDown{0.f, -1.f, 0.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kLeft{-1.f, 0.f, 0.f};
inline constexpr Vec3 kZero{0.f, 0.f, 0.f};
inline constexpr Vec3 kOne{1.f, 1.f, 1.f};
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline Quat identityRotation() { return Quat{1.f, 0.f, 0.f, 0.f}; }

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
// The Euler angles (degrees, each in [0, 360)) that euler() turns back into q.
Vec3 eulerAngles(Quat q);
Quat angleAxis(float degrees, Vec3 axis);
// Rotation whose +z points along `forward` and whose +y lies in the plane of
// `forward` and `up`. A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Rotation that turns direction `from` onto direction `to`.
Quat fromToRotation(Vec3 from, Vec3 to);
// Rotates `from` towards `to` by at most maxDegrees.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);

Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
Quat lerp(Quat a, Quat b, float t);   // normalised, t clamped
// Spherical interpolation of directions: the direction turns and the length
// changes linearly.
Vec3 slerp(Vec3 a, Vec3 b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped
float lerp(float a, float b, float t);  // t clamped
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float value);  // clamped to [0, 1]
float lerpAngle(float a, float b, float t);  // degrees, the short way round

// Critically damped smoothing towards `target`, reaching it in about
// smoothTime seconds; `velocity` carries state between calls. Never overshoots.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = kInfinity);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kInfinity);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = kInfinity);

float clamp01(float v);
float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
float moveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);
float repeat(float t, float length);  // t wrapped into [0, length)
float pingPong(float t, float length);
bool approximately(float a, float b);

float angle(Vec3 a, Vec3 b);  // degrees, in [0, 180]
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
float distance(Vec3 a, Vec3 b);
float magnitude(Vec3 v);
float sqrMagnitude(Vec3 v);
Vec3 normalized(Vec3 v);  // zero stays zero
Vec3 clampMagnitude(Vec3 v, float maxLength);
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 project(Vec3 v, Vec3 onNormal);
Vec3 reflect(Vec3 direction, Vec3 normal);
// Cross product in the engine's handedness: cross(kRight, kUp) == kForward.
Vec3 cross(Vec3 a, Vec3 b);
float dot(Vec3 a, Vec3 b);

// Translation-rotation-scale matrix (column vectors: M * p).
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace bh::engine
