#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/context.h"
#include "platform/physics/physics.h"

namespace bh::physics {

using engine::Vec3;

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// What one move works with: the capsule at the current scale, the layers it
// collides with and what it ignores.
struct CharacterController::Pass {
  float radius;
  float height;
  float skin;
  float groundY;  // cos(slopeLimit): normals at least this upright are ground
  LayerMask mask;
  PhysicsWorld::Exclude exclude;
  PhysicsWorld* world;
  // Step rims at or below this height count as ground (the feet before
  // the move plus the step height in use).
  float rimLimitY = 0.f;
};

void CharacterController::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CharacterController::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

float CharacterController::scaledRadius() const {
  const Vec3 s = glm::abs(transform().lossyScale());
  return std::max(1e-3f, radius_ * std::max(s.x, s.z));
}

float CharacterController::scaledHeight() const {
  const float sy = std::abs(transform().lossyScale().y);
  return std::max(height_ * sy, 2.f * scaledRadius());
}

Vec3 CharacterController::worldCenter() const {
  const engine::Transform& t = transform();
  return t.position() + t.rotation() * (center() * t.lossyScale());
}

ShapeDesc CharacterController::shapeAt(Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  const float r = std::max(1e-3f, radius_ * std::max(s.x, s.z));
  return ShapeDesc::capsule(r, std::max(height_ * s.y, 2.f * r), 1);
}

void CharacterController::depenetrate(Vec3& pos, const Pass& pass) {
  for (int i = 0; i < kDepenetrationIterations; ++i) {
    pass.world->capsulePenetrations(pass.radius, pass.height, pos, pass.mask, penetrations_, pass.exclude);
    const PhysicsWorld::Penetration* deepest = nullptr;
    for (const auto& p : penetrations_) {
      if (p.depth > 1e-4f && (!deepest || p.depth > deepest->depth)) deepest = &p;
    }
    if (!deepest) return;
    pos += deepest->normal * (deepest->depth + pass.skin * 0.5f);
  }
}

// A contact whose normal is too steep may still be the edge of walkable
// ground (the rim of a step under the capsule's rounded bottom): look at the
// surface just past the contact point.
bool CharacterController::walkableEdge(const PhysicsWorld::SweepHit& hit, engine::Vec3 pos, const Pass& pass) const {
  if (hit.point.y > pass.rimLimitY) return false;
  Vec3 inward(hit.point.x - pos.x, 0.f, hit.point.z - pos.z);
  const float len = glm::length(inward);
  if (len < 1e-5f || hit.normal.y <= 0.f) return false;
  inward /= len;
  PhysicsWorld::Hit below;
  const Vec3 from = hit.point + inward * 0.02f + Vec3(0.f, 0.05f, 0.f);
  return pass.world->raycast(from, Vec3(0.f, -1.f, 0.f), 0.1f, pass.mask, QueryTriggers::Ignore, below,
                             pass.exclude) &&
         below.normal.y >= pass.groundY;
}

// Collide-and-slide along `motion`. Each sweep reaches a skin further than
// the motion, so a surface within the skin counts as touched. Side passes
// treat surfaces steeper than the slope limit as vertical walls (the mover
// never climbs them); vertical passes slide along the true surface and stop
// on ground.
void CharacterController::slide(Vec3& pos, Vec3 motion, const Pass& pass, uint32_t& flags, bool& landed) {
  const bool sidePass = motion.y == 0.f;
  Vec3 remaining = motion;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float len = glm::length(remaining);
    if (len < 1e-5f) return;
    const Vec3 dir = remaining / len;
    const float reach = len + pass.skin;
    PhysicsWorld::SweepHit hit;
    if (!pass.world->sweepCapsule(pass.radius, pass.height, pos, pos + dir * reach, pass.mask, hit, pass.exclude)) {
      pos += remaining;
      return;
    }
    const float travel = std::clamp(hit.fraction * reach - pass.skin, 0.f, len);
    pos += dir * travel;
    Vec3 n = hit.normal;
    const bool ground = n.y >= pass.groundY || (!sidePass && dir.y < 0.f && walkableEdge(hit, pos, pass));
    if (ground) {
      flags |= CollidedBelow;
      landed = true;
    } else if (n.y < -1e-3f && dir.y > 0.f) {
      flags |= CollidedAbove;
    } else {
      flags |= CollidedSides;
    }
    if (!sidePass && ground) return;  // standing on it
    remaining = dir * (len - travel);
    if (sidePass && n.y < pass.groundY) {
      const Vec3 flat(n.x, 0.f, n.z);
      if (glm::dot(flat, flat) > 1e-8f) n = glm::normalize(flat);
    }
    remaining -= n * glm::dot(remaining, n);
    if (sidePass) remaining.y = std::max(remaining.y, 0.f);  // climbing a ramp, never digging in
  }
}

void CharacterController::place(Vec3 pos) {
  engine::Transform& t = transform();
  t.setPosition(pos - t.rotation() * (center() * t.lossyScale()));
  if (physics_ && object_) {
    physics_->world().setPose(object_, pos, engine::identityRotation());
    syncedPosition_ = pos;
    syncedRotation_ = engine::identityRotation();
    syncedStamp_ = kNotSynced;
  }
}

uint32_t CharacterController::move(Vec3 motion) {
  if (!isActiveAndEnabled() || !physics_ || !object_) return CollidedNone;
  if (!finite(motion)) {
    log().error("CharacterController.move on '{}' ignored: the motion is not a finite vector", name());
    return flags_;
  }
  if (glm::length(motion) < minMoveDistance) return flags_;
  physics_->syncIfStale();
  const float sy = std::abs(transform().lossyScale().y);
  Pass pass{scaledRadius(),
                  scaledHeight(),
                  std::max(1e-4f, skinWidth * sy),
                  std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f))),
                  physics_->collisionMatrix().row(gameObject().layer()),
                  [this](const PhysicsWorld::Object& o) {
                    const auto* c = static_cast<const Collider*>(PhysicsWorld::user(o));
                    return c == this || c->transform().isChildOf(transform());
                  },
                  &physics_->world()};
  const Vec3 start = worldCenter();
  Vec3 pos = start;
  depenetrate(pos, pass);
  const Vec3 settled = pos;

  const Vec3 horizontal(motion.x, 0.f, motion.z);
  const float up = std::max(motion.y, 0.f);
  const float fall = std::max(-motion.y, 0.f);
  const bool walking = glm::dot(horizontal, horizontal) > 1e-12f;
  const float stepHeight = (walking && grounded_) ? std::max(0.f, stepOffset * sy) : 0.f;

  auto run = [&](float step, uint32_t& flags, bool& landed) {
    pos = settled;
    pass.rimLimitY = settled.y - 0.5f * pass.height + step + pass.skin;
    // Up: the step height and any upward motion.
    float rose = 0.f;
    if (step + up > 0.f) {
      const float before = pos.y;
      slide(pos, Vec3(0.f, step + up, 0.f), pass, flags, landed);
      rose = pos.y - before;
    }
    slide(pos, horizontal, pass, flags, landed);
    // Down: give back the step and fall.
    const float stepRise = std::max(0.f, rose - up);
    const float down = stepRise + fall;
    if (down > 0.f) slide(pos, Vec3(0.f, -down, 0.f), pass, flags, landed);
    return stepRise;
  };

  uint32_t flags = CollidedNone;
  bool landed = false;
  const float stepRise = run(stepHeight, flags, landed);
  // A step that ends higher without ground under it went onto something
  // too steep or too high: walk again without stepping.
  if (stepRise > 0.f && !(flags & CollidedBelow) && pos.y > settled.y + 1e-3f) {
    flags = CollidedNone;
    landed = false;
    run(0.f, flags, landed);
  }

  place(pos);
  flags_ = flags;
  grounded_ = (flags & CollidedBelow) != 0;
  const float dt = clock().deltaTime;
  velocity_ = dt > 0.f ? (pos - start) / dt : Vec3(0.f);
  return flags;
}

bool CharacterController::simpleMove(Vec3 speed) {
  if (!isActiveAndEnabled() || !physics_) return grounded_;
  const float dt = clock().deltaTime;
  if (grounded_) fallSpeed_ = 0.f;
  fallSpeed_ += physics_->gravity().y * dt;
  move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
  if (grounded_) fallSpeed_ = 0.f;
  return grounded_;
}

}  // namespace bh::physics
