#pragma once
// Playback of animation clips by name: play, cross-fade, stop, speed, and
// the blended pose of every animated path. Plain data; the Animation
// component applies the pose to its object's transforms.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/animation_clip.h"

namespace bh::render {

struct AnimationState {
  std::string name;
  AnimationClipPtr clip;
  float time = 0.0f;     // seconds since the clip started (before wrapping)
  float speed = 1.0f;
  float weight = 0.0f;
  WrapMode wrapMode = WrapMode::Once;
  bool playing = false;  // see AnimationPlayer::isPlaying for the end of a Once clip

  float length() const { return clip ? clip->length() : 0.0f; }
  float normalizedTime() const {
    const float l = length();
    return l > 0.0f ? time / l : 0.0f;
  }

 private:
  friend class AnimationPlayer;
  float targetWeight = 0.0f;
  float fadeRate = 0.0f;      // weight per second towards targetWeight; 0: already there
  bool stopWhenFaded = false; // fading out: stops on reaching weight 0
  bool finished = false;      // a Once clip reached its end this step; sampled one last time
};

// The blended values of one path; a property no playing clip animates is empty.
struct PathPose {
  std::string path;
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;
};

class AnimationPlayer {
 public:
  // Adds (or replaces) a clip under `name` (the clip's own name when empty).
  void addClip(AnimationClipPtr clip, std::string name = {});
  void removeClip(std::string_view name);
  bool hasClip(std::string_view name) const { return find(name) != nullptr; }
  std::size_t clipCount() const { return states_.size(); }

  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;
  std::vector<AnimationState>& states() { return states_; }
  const std::vector<AnimationState>& states() const { return states_; }

  // Plays a clip at full weight and stops every other one. A clip that is
  // already playing carries on from where it is (stop it first to restart).
  // False when no clip has that name.
  bool play(std::string_view name);
  // Fades `name` in and every other playing clip out over `fadeLength`
  // seconds; the faded-out clips stop. A clip not playing starts at 0.
  bool crossFade(std::string_view name, float fadeLength = 0.3f);
  void stop();                   // every clip, rewound
  void stop(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // Sets the speed of every clip.
  void setSpeed(float speed);
  // Length in seconds of a clip; 0 when unknown.
  float clipLength(std::string_view name) const;

  // Advances playing clips by `dt` seconds of game time; `onEvent` hears each
  // clip event passed, in order (not for ping-pong clips). A Once clip that
  // reaches its end is no longer playing, but the pose of this step is its
  // last frame.
  void advance(float dt, const std::function<void(const AnimationState&, const ClipEvent&)>& onEvent = {});
  // The blended pose of every path the playing clips animate.
  void sample(std::vector<PathPose>& out) const;

 private:
  AnimationState* find(std::string_view name);
  const AnimationState* find(std::string_view name) const;
  std::vector<AnimationState> states_;
};

}  // namespace bh::render
