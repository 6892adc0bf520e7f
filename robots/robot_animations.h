#pragma once
// The robot's clips: an attack clip when it hits, and now and then an idle
// clip while no player is in its reach; a flinch and a short bright flash
// of its model when a hit does not kill it, and the death clip that breaks
// its model apart when one does. Clips the model lacks are skipped.
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/delayed_calls.h"
#include "platform/engine/ref.h"
#include "platform/render/material.h"

namespace bh::render {
class Animation;
class MeshRenderer;
}

namespace bh {

class RobotAttack;

class RobotAnimations : public engine::Component {
 public:
  render::Animation* robotAnim = nullptr;  // the robot's clip player
  std::vector<std::string> attackAnimations;
  std::vector<std::string> randomAnimations;
  float minRandomAnimationTime = 3.f;  // seconds between idle clips
  float maxRandomAnimationTime = 8.f;
  RobotAttack* robotAttack = nullptr;
  std::string hitAnimation = "Hit";
  std::string deathAnimation = "Death";
  float hitFlashTime = 0.08f;                  // seconds the model glows after a hit
  glm::vec3 hitFlashEmission{0.9f, 0.75f, 0.6f};
  engine::GameObject* flashRoot = nullptr;     // whose renderers flash; default: robotAnim's object

  // Each plays one clip of its list, picked uniformly at random.
  void PlayAttackAnim();
  void PlayRandomAnim();
  // A hit the robot survives: the flinch clip and the flash.
  void PlayHitAnim();
  // The killing hit: the death clip, which ends on the wreck's pose.
  void PlayDeathAnim();
  bool Flashing() const { return flashing_; }

  void onCreate() override;
  void onStart() override;

 private:
  void playOneOf(const std::vector<std::string>& clips);
  engine::Routine idleLoop();
  void flash(bool on);

  struct Flashed {
    engine::Ref<render::MeshRenderer> renderer;
    render::MaterialPtr original;
    render::MaterialPtr bright;
  };
  std::vector<Flashed> flashed_;
  std::map<const render::Material*, render::MaterialPtr> flashMaterials_;
  bool flashing_ = false;
  engine::CallHandle unflash_{};
};

}  // namespace bh
