#pragma once
// Animation clips: keyframed position, rotation and scale of named child
// paths, sampled at a time. The Animation component plays them; the clip
// itself is plain data and may be shared by many players.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bh::render {

enum class WrapMode : std::uint8_t {
  Once,           // plays to the end, holds the last pose, stops
  Loop,           // starts over at the end
  PingPong,       // runs back and forth
  ClampForever,   // holds the last pose and keeps playing
};

template <class T>
struct Keyframe {
  float time = 0.0f;
  T value{};
};

// The keys of one transform, addressed by its path below the animated object
// ("" is the object itself, "Arm/Hand" a grandchild). Empty key lists leave
// that property alone.
struct TransformTrack {
  std::string path;
  std::vector<Keyframe<glm::vec3>> position;
  std::vector<Keyframe<glm::quat>> rotation;
  std::vector<Keyframe<glm::vec3>> scale;
};

// A named moment in a clip; the player raises it when playback passes it.
struct ClipEvent {
  float time = 0.0f;
  std::string name;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once) : name(std::move(name)), wrapMode(wrap) {}

  std::string name;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<TransformTrack> tracks;
  std::vector<ClipEvent> events;

  // The track of `path`, created when missing.
  TransformTrack& track(const std::string& path);
  // Keys are kept sorted by time; a key at an existing time replaces it.
  void addPositionKey(const std::string& path, float time, glm::vec3 value);
  void addRotationKey(const std::string& path, float time, glm::quat value);
  void addScaleKey(const std::string& path, float time, glm::vec3 value);
  void addEvent(float time, std::string eventName);

  // The time of the last key or event (0 for an empty clip).
  float length() const;
  // Overrides length(), e.g. a clip that holds its last pose for a while.
  void setLength(float seconds) { lengthOverride_ = seconds; }

  // The clip's own time for a playback time, by wrap mode.
  float wrapTime(float time) const;

 private:
  std::optional<float> lengthOverride_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Linear between keys, held before the first and after the last.
glm::vec3 sampleKeys(const std::vector<Keyframe<glm::vec3>>& keys, float time);
// Spherical between keys, the short way round.
glm::quat sampleKeys(const std::vector<Keyframe<glm::quat>>& keys, float time);

}  // namespace bh::render
