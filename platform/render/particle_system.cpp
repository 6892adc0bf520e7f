/*
 * Simulates particles on the CPU and turns them into one billboard batch per frame. While enabled,
 * the component is registered as a stepper: step() ages and moves the live particles, then emits
 * new ones from the rate and the bursts, and gather() later computes size and colour from each
 * particle's age. All emission goes through emit(), which enforces the particle limit. Positions
 * and velocities are kept in world or object space according to settings.worldSpace, and spawn(),
 * step() and gather() must agree on which.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"

namespace bh::render {

using engine::Vec3;

void ParticleSystem::onCreate() {
  // Its own random numbers, so that effects never shift the game's sequence.
  random_.setSeed(gameObject().id() * 0x9E3779B97F4A7C15ull + 17);
}

void ParticleSystem::onEnable() {
  DrawableComponent::onEnable();
  RenderWorld::of(context()).add(static_cast<Stepper*>(this));
  // Disabling keeps the particles and the play state, so without playOnAwake the effect resumes
  // where it was; with it, leftovers are cleared first.
  if (settings.playOnAwake) {
    clear();
    play();
  }
}

void ParticleSystem::onDisable() {
  DrawableComponent::onDisable();
  RenderWorld::of(context()).remove(static_cast<Stepper*>(this));
}

void ParticleSystem::play() {
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  // Bursts at time 0 go out at once.
  for (const auto& b : settings.bursts) {
    // step() takes a burst only when its time lies after the start of the step, so it would miss
    // time 0 of the first cycle.
    if (b.time <= 0.0f) emit(b.count);
  }
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  emitting_ = false;
  if (clearParticles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
  const int room = std::max(0, settings.maxParticles - particleCount());
  // With a limit of 1000 and 990 alive, a burst of 30 adds 10. A negative count adds nothing.
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 origin{0.0f};
  switch (settings.shape) {
    case ParticleShape::Point: break;
    case ParticleShape::Cone: {
      // The cosine is drawn evenly, not the angle, which would crowd the axis. For 60 degrees the
      // cosine runs from 1 to 0.5, and a random value of 0.5 gives 0.75, about 41 degrees.
      const float maxAngle = glm::radians(std::clamp(settings.shapeAngle, 0.0f, 90.0f));
      // Uniform over the spherical cap.
      const float cosA = 1.0f - random_.value() * (1.0f - std::cos(maxAngle));
      const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
      const float phi = random_.value() * 6.2831853f;
      direction = Vec3(sinA * std::cos(phi), sinA * std::sin(phi), cosA);
      const engine::Vec2 disc = random_.insideUnitCircle() * settings.shapeRadius;
      origin = Vec3(disc.x, disc.y, 0.0f);
      break;
    }
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      direction = random_.onUnitSphere();
      if (settings.shape == ParticleShape::Hemisphere) direction.z = std::abs(direction.z);
      origin = random_.insideUnitSphere() * settings.shapeRadius;
      break;
    }
  }
  Particle p;
  p.velocity = direction * sample(settings.startSpeed);
  p.position = origin;
  if (settings.worldSpace) {
    const engine::Transform& t = transform();
    p.position = t.transformPoint(origin);
    // Rotation alone is applied, so the object's scale does not change the speed.
    p.velocity = t.rotation() * p.velocity;
  }
  p.age = 0.0f;
  // The lower bound keeps gather() from dividing by zero.
  p.lifetime = std::max(1e-3f, sample(settings.startLifetime));
  p.size = sample(settings.startSize);
  p.rotation = sample(settings.startRotation);
  particles_.push_back(p);
}

void ParticleSystem::step(float dt) {
  if (dt <= 0.0f) return;
  // Age and move what is alive first, so particles born now start fresh.
  const Vec3 gravity(0.0f, -9.81f * settings.gravityModifier, 0.0f);
  // Object-space velocities need gravity turned into the object's axes, or it would tilt with the
  // object.
  const Vec3 localGravity = settings.worldSpace ? gravity : glm::inverse(transform().rotation()) * gravity;
  // Clamped so that strong drag stops a particle instead of reversing it: drag 20 with dt 0.1
  // would give -1.
  const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still aged in this
      // step. Order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + localGravity * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
  if (emitting_) {
    const float before = time_;
    time_ += dt;
    // Carries fractions between steps: at 10 per second and dt 0.016 each step adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += settings.rateOverTime * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
    const float duration = std::max(1e-3f, settings.duration);
    // Bursts passed in this step, across a cycle boundary too.
    for (const auto& b : settings.bursts) {
      if (b.time <= 0.0f) {
        if (settings.looping && std::floor(time_ / duration) > std::floor(before / duration)) emit(b.count);
        continue;
      }
      // Walks every cycle the step touches. With duration 1 and a burst at 0.9, a step from 0.85
      // to 1.95 fires at 0.9 and 1.9. Excluding the start and including the end keeps adjacent
      // steps from firing the same burst twice.
      const float cycleStart = std::floor(before / duration) * duration;
      for (float start = cycleStart; start <= time_; start += duration) {
        const float at = start + b.time;
        if (at > before && at <= time_ && (settings.looping || start == 0.0f)) emit(b.count);
      }
    }
    if (!settings.looping && time_ >= duration) emitting_ = false;
  }
  // A cycle that ran out still counts as playing until its last particle dies.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::gather(RenderFrame& frame) {
  if (particles_.empty()) return;
  BillboardBatch batch;
  batch.material = material ? material : RenderWorld::of(context()).defaultParticleMaterial();
  batch.layerBit = layerBit();
  batch.billboards.reserve(particles_.size());
  const engine::Mat4 toWorld = settings.worldSpace ? engine::Mat4(1.0f) : transform().localToWorld();
  for (const Particle& p : particles_) {
    // Runs from 0 at birth towards 1 at death. A size of 0.2 with an end multiplier of 3 is 0.4 at
    // half life.
    const float t = p.age / p.lifetime;
    const float size = p.size * (1.0f + (settings.endSizeMultiplier - 1.0f) * t);
    const engine::Vec4 color = settings.startColor * (engine::Vec4(1.0f) + (settings.endColorMultiplier - 1.0f) * t);
    batch.billboards.push_back(
        Billboard{engine::Vec3(toWorld * engine::Vec4(p.position, 1.0f)), engine::Vec2(size), p.rotation, color});
  }
  frame.billboards.push_back(std::move(batch));
}

}  // namespace bh::render
