/*
 * Estimates a body's horizontal speed by sampling its position on a timer, then picks one clip
 * from that speed and the revive state. The routine started in onStart drives the sampling, and a
 * clip is faded in only when the choice changes.
 */
#include "player/figure_animator.h"

#include <algorithm>

#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/net/network_view.h"
#include "platform/render/animation.h"
#include "player/revive_controller.h"

namespace bh {

void FigureAnimator::onCreate() {
  if (!reviveController) reviveController = getComponentInParent<ReviveController>(true);
}

void FigureAnimator::onStart() {
  lastPosition_ = transform().position();
  startRoutine(sampleLoop());
}

engine::Routine FigureAnimator::sampleLoop() {
  const float interval = 1.f / std::max(1.f, samplesPerSecond);
  for (;;) {
    co_await engine::waitSeconds(interval);
    sample(interval);
  }
}

// An owner of 0 matches nobody. Otherwise the downed objects are searched for a different
// controller whose reviver is this body's owner.
bool FigureAnimator::revivingSomeone() const {
  const auto* view = reviveController ? reviveController->getComponent<net::NetworkView>() : nullptr;
  if (!view || view->ownerActor() == 0) return false;
  for (engine::GameObject* o : context().scenes().findGameObjectsWithTag(ReviveController::kDownedTag))
    if (const auto* rc = o->getComponent<ReviveController>(); rc && rc != reviveController &&
                                                               rc->ReviverActor() == view->ownerActor())
      return true;
  return false;
}

// From rest at a steady 4 units per second, speed_ reads 2, 3, then 3.5 on successive samples. It
// is kept up even while no figure is set.
void FigureAnimator::sample(float dt) {
  const engine::Vec3 p = transform().position();
  engine::Vec3 moved = p - lastPosition_;
  moved.y = 0.f;
  lastPosition_ = p;
  // Smoothed over a few samples: the body's position arrives in steps.
  speed_ += (glm::length(moved) / dt - speed_) * 0.5f;
  if (!figure) return;
  std::string want;
  if (reviveController && reviveController->bleedingOut) want = downedClip;
  else if (speed_ < walkSpeed && revivingSomeone()) want = reviveClip;
  else if (speed_ >= walkSpeed) want = walkClip;
  else want = aimClip;
  if (want == walkClip) figure->setSpeed(std::clamp(speed_ / strideSpeed, 0.6f, 1.8f));
  else figure->setSpeed(1.f);
  // A clip the figure lacks leaves pose_ unchanged, so the choice is tried again at the next
  // sample.
  if (want == pose_ || !figure->hasClip(want)) return;
  pose_ = want;
  figure->crossFade(want, fadeLength);
}

}  // namespace bh
