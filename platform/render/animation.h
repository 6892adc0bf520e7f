#pragma once
// The clip player of an object: plays clips by name on the object and its
// named children (equip, reload, swing, downed). Advanced once a frame after
// the updates, with or without a renderer.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/render/animation_player.h"
#include "platform/render/render_world.h"

namespace bh::engine {
class GameObject;
}

namespace bh::render {

class Animation final : public engine::Component, public Stepper {
 public:
  // Played when the component is first enabled, if playAutomatically.
  std::string defaultClip;
  bool playAutomatically = true;

  void addClip(AnimationClipPtr clip, std::string name = {}) { player_.addClip(std::move(clip), std::move(name)); }
  void removeClip(std::string_view name) { player_.removeClip(name); }
  bool hasClip(std::string_view name) const { return player_.hasClip(name); }

  // False (and a warning in the log) for an unknown clip.
  bool play(std::string_view name);
  bool play();  // the default clip
  bool crossFade(std::string_view name, float fadeLength = 0.3f);
  void stop() { player_.stop(); }
  void stop(std::string_view name) { player_.stop(name); }
  bool isPlaying() const { return player_.isPlaying(); }
  bool isPlaying(std::string_view name) const { return player_.isPlaying(name); }
  // Speed of every clip.
  void setSpeed(float speed) { player_.setSpeed(speed); }
  float clipLength(std::string_view name) const { return player_.clipLength(name); }
  AnimationState* state(std::string_view name) { return player_.state(name); }
  std::vector<AnimationState>& states() { return player_.states(); }
  AnimationPlayer& player() { return player_; }

  // Raised for each clip event played past (name of the event).
  engine::Event<const std::string&>& eventFired() { return eventFired_; }

  // Advances the clips and poses the transforms (the world does this each frame).
  void step(float dt) override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Transform* resolve(const std::string& path);

  AnimationPlayer player_;
  engine::Event<const std::string&> eventFired_;
  std::unordered_map<std::string, engine::Ref<engine::GameObject>> targets_;
  std::vector<std::string> missingReported_;
  std::vector<PathPose> pose_;
  bool autoPlayed_ = false;
};

}  // namespace bh::render
