/*
 * Steps the clip player and writes the blended pose to the object and the children its tracks
 * name. Enabling registers the component with the render world as a Stepper and disabling removes
 * it, so a disabled component is no longer stepped by that world. In a step, events are raised
 * first, then the player is sampled, then each path is resolved to a transform through a cache of
 * references.
 */
#include "platform/render/animation.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace bh::render {

void Animation::onEnable() {
  RenderWorld::of(context()).add(static_cast<Stepper*>(this));
  // autoPlayed_ is kept across disabling, so enabling the component again does not restart the
  // clip.
  if (playAutomatically && !autoPlayed_ && !defaultClip.empty()) {
    autoPlayed_ = true;
    play(defaultClip);
  }
}

void Animation::onDisable() { RenderWorld::of(context()).remove(static_cast<Stepper*>(this)); }

bool Animation::play(std::string_view name) {
  if (player_.play(name)) return true;
  log().warning("animation clip '{}' not found on {}", name, gameObject().name());
  return false;
}

bool Animation::play() { return play(defaultClip); }

bool Animation::crossFade(std::string_view name, float fadeLength) {
  if (player_.crossFade(name, fadeLength)) return true;
  log().warning("animation clip '{}' not found on {}", name, gameObject().name());
  return false;
}

engine::Transform* Animation::resolve(const std::string& path) {
  if (path.empty()) return &transform();
  auto it = targets_.find(path);
  if (it != targets_.end()) {
    // A cached reference that has gone empty falls through to a new search, which replaces the
    // entry.
    if (engine::GameObject* o = it->second.get()) return &o->transform();
  }
  engine::Transform* t = transform().find(path);
  if (!t) {
    if (std::find(missingReported_.begin(), missingReported_.end(), path) == missingReported_.end()) {
      missingReported_.push_back(path);
      log().warning("animation of {} has no child '{}'", gameObject().name(), path);
    }
    return nullptr;
  }
  targets_[path] = engine::makeRef(t->gameObject());
  return t;
}

void Animation::step(float dt) {
  // A finished clip still has playing set, and needs one more advance to be rewound.
  if (!player_.isPlaying() && std::none_of(player_.states().begin(), player_.states().end(),
                                           [](const AnimationState& s) { return s.playing; })) {
    return;
  }
  const engine::Ref<Animation> self = engine::makeRef(*this);
  player_.advance(dt, [&](const AnimationState&, const ClipEvent& e) {
    if (self) eventFired_.raise(e.name);
  });
  if (!self) return;  // an event handler destroyed us
  player_.sample(pose_);
  for (const PathPose& p : pose_) {
    engine::Transform* t = resolve(p.path);
    if (!t) continue;
    if (p.position) t->setLocalPosition(*p.position);
    if (p.rotation) t->setLocalRotation(*p.rotation);
    if (p.scale) t->setLocalScale(*p.scale);
  }
}

}  // namespace bh::render
