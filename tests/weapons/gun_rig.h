#pragma once
// One client's first-person rig with guns that carry the real presentation
// parts: clips on a real Animation, a muzzle flash, a tracer line, four
// real sound sources (test tones), and a wall ahead to shoot at. No
// network: the parts under test are all local.
#include <memory>

#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/store/scratch_dir.h"
#include "settings/inputs.h"

namespace bh::audio {
class AudioSource;
}
namespace bh::render {
class Animation;
class LineRenderer;
}  // namespace bh::render

namespace bh {
class WeaponAmmunition;
class WeaponAnimations;
class WeaponController;
class WeaponEffects;
class WeaponShoot;
class WeaponSounds;
}  // namespace bh

namespace bh::test {

inline constexpr float kGunEquip = 0.4f;
inline constexpr float kGunUnequip = 0.25f;
inline constexpr float kGunReload = 1.2f;
inline constexpr float kGunShot = 0.1f;
inline constexpr float kClickLength = 0.1f;
inline constexpr float kShotSoundLength = 0.3f;
inline constexpr float kWallDistance = 10.f;  // from the eye to the wall's face
inline constexpr int kGunWallLayer = 10;
inline constexpr int kGunRobotLayer = 15;
// The gun's nodes: root / Bob (head bob) / Aim (moved to the sight) /
// Recoil (kicked) / Model (clips) with MuzzlePos and ReticlePos, and AimPos
// beside Bob's child, where the reticle goes when aimed.
inline constexpr engine::Vec3 kGunHip{0.16f, -0.05f, 0.35f};
inline constexpr engine::Vec3 kGunModel{0.f, -0.12f, 0.f};
inline constexpr engine::Vec3 kGunReticle{0.f, 0.065f, 0.05f};
inline constexpr engine::Vec3 kGunAimPos{0.f, 0.f, 0.2f};

struct GunOptions {
  int sight = 0;  // stored sight of every gun: 0 none, 1 iron, 2 red dot, 3 ACOG
  bool fovScaling = false;
  bool shotClip = true;
  bool reloadClip = true;
  float tracerRandomAmount = 3.f;
  float minTracerDist = 2.f;
};

class GunRig {
 public:
  explicit GunRig(GunOptions options = {});
  ~GunRig();

  engine::GameContext& ctx() { return ctx_; }
  engine::CapturedLog& log() { return *log_; }
  Inputs::Shared& inputs() { return Inputs::shared(ctx_); }
  WeaponController& controller();
  // The gun in weapon slot s (WeaponContainer's order).
  engine::GameObject& gun(int slot);
  render::Animation& clips(int slot);
  WeaponAnimations& animations(int slot);
  WeaponEffects& effects(int slot);
  WeaponSounds& sounds(int slot);
  WeaponAmmunition& ammo(int slot);
  WeaponShoot& shoot(int slot);
  audio::AudioSource& source(int slot, int index);
  render::LineRenderer& tracer(int slot);
  engine::Transform& node(int slot, const char* path);  // below the gun's root
  template <class T>
  T& part(int slot) {
    return *gun(slot).getComponent<T>();
  }

  void run(double seconds) { ctx_.step(static_cast<int>(seconds * 60.0 + 0.5)); }
  // Name of the clip of the gun in slot s that is playing, or "".
  std::string playing(int slot);

 private:
  store::ScratchDir dir_{"gun-rig"};
  engine::GameContext ctx_{"gun rig"};
  std::unique_ptr<engine::CapturedLog> log_;
};

}  // namespace bh::test
