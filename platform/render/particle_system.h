#pragma once
// CPU-simulated particles drawn as camera-facing billboards: muzzle flashes,
// sparks, fireballs, flying pieces. Emits over time and in bursts while
// playing, or a given count on request (emit works while stopped too).
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/drawable_component.h"
#include "platform/engine/random.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace bh::render {

struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  MinMax() = default;
  MinMax(float value) : min(value), max(value) {}  // NOLINT: a constant reads naturally
  MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape : std::uint8_t {
  Point,       // all from the origin, along +z
  Cone,        // within shapeAngle of +z, from a disc of shapeRadius
  Sphere,      // every direction, from inside a ball of shapeRadius
  Hemisphere,  // the +z half of Sphere
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 0;
};

struct ParticleSettings {
  float duration = 1.0f;      // one cycle, seconds
  bool looping = true;
  bool playOnAwake = true;    // plays from the start each time it is enabled
  bool worldSpace = true;     // false: particles move with the object
  MinMax startLifetime{1.0f};
  MinMax startSpeed{5.0f};
  MinMax startSize{0.1f};
  MinMax startRotation{0.0f};  // degrees
  engine::Vec4 startColor{1.0f};
  engine::Vec4 endColorMultiplier{1.0f};  // colour at the end of life, as a factor of the start colour
  float endSizeMultiplier = 1.0f;
  float gravityModifier = 0.0f;  // times 9.81 units/s^2 downwards
  float drag = 0.0f;             // fraction of speed lost per second
  int maxParticles = 1000;
  float rateOverTime = 10.0f;    // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;      // degrees
  float shapeRadius = 0.0f;
};

class ParticleSystem final : public DrawableComponent, public Stepper {
 public:
  ParticleSettings settings;
  MaterialPtr material;  // null: the world's soft additive dots

  void play();                       // restarts the cycle and emission
  void stop(bool clearParticles = false);  // stops emitting; live particles fade out unless cleared
  void emit(int count);              // at once, whether playing or not (up to maxParticles)
  void clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }

  void step(float dt) override;
  void gather(RenderFrame& frame) override;
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Particle {
    engine::Vec3 position;
    engine::Vec3 velocity;
    float age;
    float lifetime;
    float size;
    float rotation;
  };
  void spawn();
  float sample(const MinMax& m) { return random_.range(m.min, m.max); }

  std::vector<Particle> particles_;
  engine::Random random_{1};
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace bh::render
