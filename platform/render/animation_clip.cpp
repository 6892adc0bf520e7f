/*
 * Builds keyframe tracks and samples them at a time. The add functions insert in time order, and
 * the binary searches and the length, read from the last key, depend on that order. A player first
 * maps its playback time into the clip with wrapTime, then passes the result to sampleKeys for
 * each key list, which brackets the time between two keys and blends them.
 */
#include "platform/render/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace bh::render {
namespace {

template <class T>
void insertKey(std::vector<Keyframe<T>>& keys, float time, T value) {
  // Replacement needs exactly equal times; keys a rounding error apart are both kept.
  auto it = std::lower_bound(keys.begin(), keys.end(), time,
                             [](const Keyframe<T>& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == time) {
    it->value = value;
  } else {
    keys.insert(it, Keyframe<T>{time, value});
  }
}

// Index of the last key at or before `time`, and the blend towards the next.
template <class T>
bool bracket(const std::vector<Keyframe<T>>& keys, float time, std::size_t* i, float* t) {
  // Needs a non-empty list, which both callers check first. False means the key at i is used
  // alone, with no neighbour to read.
  if (keys.size() == 1 || time <= keys.front().time) {
    *i = 0;
    *t = 0.0f;
    return false;
  }
  if (time >= keys.back().time) {
    *i = keys.size() - 1;
    *t = 0.0f;
    return false;
  }
  // With keys at 0, 1 and 3 and time 1.5, this finds the key at 3, so i is 1 and t is 0.5 / 2 =
  // 0.25.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float v, const Keyframe<T>& k) { return v < k.time; });
  *i = static_cast<std::size_t>(it - keys.begin()) - 1;
  const float span = keys[*i + 1].time - keys[*i].time;
  *t = span > 0.0f ? (time - keys[*i].time) / span : 0.0f;
  return true;
}

}  // namespace

TransformTrack& AnimationClip::track(const std::string& path) {
  for (auto& t : tracks) {
    if (t.path == path) return t;
  }
  // Growing the list can move the tracks, so a reference returned earlier may no longer be valid.
  tracks.push_back(TransformTrack{path, {}, {}, {}});
  return tracks.back();
}

void AnimationClip::addPositionKey(const std::string& path, float time, glm::vec3 value) {
  insertKey(track(path).position, time, value);
}
void AnimationClip::addRotationKey(const std::string& path, float time, glm::quat value) {
  insertKey(track(path).rotation, time, glm::normalize(value));
}
void AnimationClip::addScaleKey(const std::string& path, float time, glm::vec3 value) {
  insertKey(track(path).scale, time, value);
}
void AnimationClip::addEvent(float time, std::string eventName) {
  // Events with equal times stay in the order they were added.
  auto it = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const ClipEvent& e) { return t < e.time; });
  events.insert(it, ClipEvent{time, std::move(eventName)});
}

float AnimationClip::length() const {
  if (lengthOverride_) return std::max(0.0f, *lengthOverride_);
  float end = 0.0f;
  for (const auto& t : tracks) {
    if (!t.position.empty()) end = std::max(end, t.position.back().time);
    if (!t.rotation.empty()) end = std::max(end, t.rotation.back().time);
    if (!t.scale.empty()) end = std::max(end, t.scale.back().time);
  }
  for (const auto& e : events) end = std::max(end, e.time);
  return end;
}

float AnimationClip::wrapTime(float time) const {
  const float len = length();
  if (len <= 0.0f) return 0.0f;
  switch (wrapMode) {
    case WrapMode::Loop: {
      // fmod keeps the sign: with length 2, time -0.5 gives -0.5 and then 1.5.
      const float t = std::fmod(time, len);
      return t < 0.0f ? t + len : t;
    }
    case WrapMode::PingPong: {
      // One cycle is there and back: with length 2, time 3 is 3 within 4, which folds to 1.
      float t = std::fmod(std::abs(time), 2.0f * len);
      return t > len ? 2.0f * len - t : t;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever: return std::clamp(time, 0.0f, len);
  }
  return 0.0f;
}

glm::vec3 sampleKeys(const std::vector<Keyframe<glm::vec3>>& keys, float time) {
  if (keys.empty()) return glm::vec3(0.0f);
  std::size_t i;
  float t;
  if (!bracket(keys, time, &i, &t)) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * t;
}

glm::quat sampleKeys(const std::vector<Keyframe<glm::quat>>& keys, float time) {
  if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  std::size_t i;
  float t;
  if (!bracket(keys, time, &i, &t)) return keys[i].value;
  glm::quat b = keys[i + 1].value;
  if (glm::dot(keys[i].value, b) < 0.0f) b = -b;  // the short way round
  return glm::normalize(glm::slerp(keys[i].value, b, t));
}

}  // namespace bh::render
