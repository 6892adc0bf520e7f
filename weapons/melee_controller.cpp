/*
 * Performs one melee blow each time its object is enabled. attack() plays a random clip with the
 * sound and a camera kick, then part-way through calls Sweep() and kicks again. Sweep() collects
 * what a sphere meets ahead of the camera, removes the swinger and hands the nearest hits to
 * LocalBulletInteraction. Without a camera it sweeps from its own transform and the kicks do
 * nothing.
 */
#include "weapons/melee_controller.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "platform/render/animation.h"
#include "player/player_camera_recoil.h"
#include "weapons/local_bullet_interaction.h"

namespace bh {

void MeleeController::onCreate() {
  source = getComponent<audio::AudioSource>();
  engine::GameObject* camera = context().scenes().findWithTag("PlayerCamera");
  camTransform = camera ? &camera->transform() : nullptr;
  playerCamRecoil = camera ? camera->getComponent<PlayerCameraRecoil>() : nullptr;
  if (!playerCamRecoil) log().warning("Recoil script on the player camera could not be found!");
  // Only the first clip is measured, so the blow lands after the same delay whichever clip is
  // drawn.
  if (anim && !attackAnims.empty() && anim->hasClip(attackAnims.front()))
    animationLength = anim->clipLength(attackAnims.front());
  // Appended, so names already in the list stay in the random draw.
  attackAnimNames.insert(attackAnimNames.end(), attackAnims.begin(), attackAnims.end());
}

void MeleeController::onEnable() { startRoutine(attack()); }

engine::Routine MeleeController::attack() {
  co_await engine::waitSeconds(kStartDelay);
  if (anim && !attackAnimNames.empty())
    anim->play(attackAnimNames[static_cast<size_t>(random().range(0, static_cast<int>(attackAnimNames.size())))]);
  if (source) source->play();
  kick();
  co_await engine::waitSeconds(animationLength * kHitFraction);
  Sweep();
  kick();
}

void MeleeController::kick() {
  if (!playerCamRecoil) return;
  playerCamRecoil->recoilMultiplier = recoilMultiplier;
  playerCamRecoil->AddRecoil();
}

void MeleeController::Sweep() {
  engine::Transform& eye = camTransform ? *camTransform : transform();
  std::vector<physics::RaycastHit> hits =
      physics::Physics::of(context()).sphereCastAll(eye.position(), spherecastRadius, eye.forward(), raycastDist, meleeMask);
  // The sphere starts inside the swinger's own body, which would always be
  // the nearest hit (distance 0) and use up the blow.
  engine::Transform& swinger = eye.root();
  hits.erase(std::remove_if(hits.begin(), hits.end(),
                            [&swinger](const physics::RaycastHit& hit) { return &hit.transform().root() == &swinger; }),
             hits.end());
  if (hits.empty()) return;
  physics::sortByDistance(hits);
  // Cutting after the sort keeps the nearest hits. With hitAmount 2 and five hits, three are
  // dropped; a negative amount counts as 0, and Hit() then returns on the empty list.
  hits.resize(std::min(hits.size(), static_cast<size_t>(std::max(hitAmount, 0))));
  LocalBulletInteraction::Hit(context(), hits, attackDamage, headshotMultiplier, static_cast<float>(dmgDropOff), true);
}

}  // namespace bh
