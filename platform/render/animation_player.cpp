/*
 * Keeps one state per clip name, moves the states through time and blends the ones playing into
 * one pose per path. Play and crossFade set times, weights and fade targets; advance then moves
 * time, raises events and steps the fades, and sample reads the result without changing it. Call
 * advance before sample in each frame: a Once clip that reaches its end is marked finished,
 * sampled at its last pose, and rewound by the next advance.
 */
#include "platform/render/animation_player.h"

#include <algorithm>
#include <cmath>

namespace bh::render {
namespace {

// Leaves finished and the fade fields alone; play and crossFade set them again when the clip next
// starts.
void rewind(AnimationState& s) {
  s.playing = false;
  s.time = 0.0f;
  s.weight = 0.0f;
}

// Events of a clip whose playback time went from `from` to `to`, in order.
void passEvents(const AnimationState& s, float from, float to,
                const std::function<void(const AnimationState&, const ClipEvent&)>& onEvent) {
  if (!onEvent || !s.clip || s.clip->events.empty() || from == to) return;
  const float len = s.length();
  const auto fireRange = [&](float a, float b) {  // clip time (a, b], a < b
    for (const auto& e : s.clip->events) {
      if (e.time > a && e.time <= b) onEvent(s, e);
    }
  };
  if (s.wrapMode == WrapMode::PingPong) return;  // events fire for the other wrap modes
  // With length 2, going from 1.5 to 4.5 fires (1.5, 2], then a whole pass up to 2, then up to
  // 0.5.
  if (s.wrapMode == WrapMode::Loop && len > 0.0f && to > from) {
    // Walk whole loops so an event fires once per pass.
    float start = std::fmod(from, len);
    float remaining = to - from;
    while (remaining > 0.0f) {
      const float step = std::min(remaining, len - start);
      // The range is open at its start, so a pass beginning at 0 starts slightly below it to
      // include an event at 0.
      fireRange(start - (start == 0.0f ? 1e-6f : 0.0f), start + step);
      remaining -= step;
      start = 0.0f;
    }
    return;
  }
  // Playing backwards raises no events. Once a ClampForever clip is past its end, the range is
  // empty because its upper end stays at the length.
  if (to > from) {
    fireRange(from == 0.0f ? -1e-6f : from, std::min(to, len));
  }
}

}  // namespace

void AnimationPlayer::addClip(AnimationClipPtr clip, std::string name) {
  if (!clip) return;
  if (name.empty()) name = clip->name;
  // A new clip under a known name keeps the state's time, weight and speed, so a playing state
  // goes on with the new clip.
  if (AnimationState* existing = find(name)) {
    existing->clip = std::move(clip);
    existing->wrapMode = existing->clip->wrapMode;
    return;
  }
  AnimationState s;
  s.name = std::move(name);
  s.wrapMode = clip->wrapMode;
  s.clip = std::move(clip);
  // May move the states, so pointers from state() should not be kept across an added clip.
  states_.push_back(std::move(s));
}

void AnimationPlayer::removeClip(std::string_view name) {
  states_.erase(std::remove_if(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name == name; }),
                states_.end());
}

AnimationState* AnimationPlayer::find(std::string_view name) {
  for (auto& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}
const AnimationState* AnimationPlayer::find(std::string_view name) const {
  for (const auto& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}
AnimationState* AnimationPlayer::state(std::string_view name) { return find(name); }
const AnimationState* AnimationPlayer::state(std::string_view name) const { return find(name); }

bool AnimationPlayer::play(std::string_view name) {
  AnimationState* target = find(name);
  if (!target) return false;
  for (auto& s : states_) {
    if (&s != target) rewind(s);
  }
  if (!target->playing) target->time = 0.0f;
  target->playing = true;
  target->finished = false;
  target->weight = target->targetWeight = 1.0f;
  target->fadeRate = 0.0f;
  target->stopWhenFaded = false;
  return true;
}

bool AnimationPlayer::crossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0.0f) return play(name);
  AnimationState* target = find(name);
  if (!target) return false;
  // Weight per second: a fade of 0.25 s gives 4, so a step of 0.05 s moves the weight by 0.2.
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (&s == target || !s.playing) continue;
    s.targetWeight = 0.0f;
    s.fadeRate = rate;
    s.stopWhenFaded = true;
  }
  // A clip still fading out keeps its time and weight and fades back up from there.
  if (!target->playing) {
    target->time = 0.0f;
    target->weight = 0.0f;
  }
  target->playing = true;
  target->finished = false;
  target->targetWeight = 1.0f;
  target->fadeRate = rate;
  target->stopWhenFaded = false;
  return true;
}

void AnimationPlayer::stop() {
  for (auto& s : states_) rewind(s);
}

void AnimationPlayer::stop(std::string_view name) {
  if (AnimationState* s = find(name)) rewind(*s);
}

bool AnimationPlayer::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(),
                     [](const AnimationState& s) { return s.playing && !s.finished; });
}

bool AnimationPlayer::isPlaying(std::string_view name) const {
  const AnimationState* s = find(name);
  return s && s->playing && !s->finished;
}

void AnimationPlayer::setSpeed(float speed) {
  for (auto& s : states_) s.speed = speed;
}

float AnimationPlayer::clipLength(std::string_view name) const {
  const AnimationState* s = find(name);
  return s ? s->length() : 0.0f;
}

void AnimationPlayer::advance(float dt, const std::function<void(const AnimationState&, const ClipEvent&)>& onEvent) {
  for (auto& s : states_) {
    if (s.finished) {
      s.finished = false;
      rewind(s);
    }
    if (!s.playing) continue;
    const float before = s.time;
    s.time += dt * s.speed;
    const float len = s.length();
    // With length 1, going from 0.9 by 0.2 stops at 1. Clamping comes before the events are
    // passed, so they see the time actually reached.
    if (s.wrapMode == WrapMode::Once && (s.time >= len || s.time < 0.0f)) {
      // Sampled once more at the end, then stopped.
      s.time = std::clamp(s.time, 0.0f, len);
      s.finished = true;
    }
    passEvents(s, before, s.time, onEvent);
    if (s.fadeRate > 0.0f) {
      const float step = s.fadeRate * dt;
      // Limited to the target, so the weight lands on it exactly and the equality test below can
      // end the fade.
      s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                           : std::max(s.targetWeight, s.weight - step);
      if (s.weight == s.targetWeight) s.fadeRate = 0.0f;
      if (s.stopWhenFaded && s.weight <= 0.0f) {
        rewind(s);
        s.stopWhenFaded = false;
        s.finished = false;
      }
    }
  }
}

void AnimationPlayer::sample(std::vector<PathPose>& out) const {
  out.clear();
  struct Sum {
    glm::vec3 position{0.0f};
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{0.0f};
    float wp = 0.0f, wr = 0.0f, ws = 0.0f;
  };
  std::vector<Sum> sums;
  // Finds or adds the entry of a path. out and sums grow together, so one index serves both.
  const auto entry = [&](const std::string& path) -> std::size_t {
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i].path == path) return i;
    }
    out.push_back(PathPose{path, {}, {}, {}});
    sums.emplace_back();
    return out.size() - 1;
  };
  for (const auto& s : states_) {
    if (!s.playing || !s.clip) continue;
    // A clip fading in from zero still decides the pose when it is alone.
    const float w = std::max(s.weight, 1e-4f);
    const float t = s.clip->wrapTime(s.time);
    for (const auto& track : s.clip->tracks) {
      const std::size_t i = entry(track.path);
      Sum& sum = sums[i];
      if (!track.position.empty()) {
        sum.position += sampleKeys(track.position, t) * w;
        sum.wp += w;
      }
      if (!track.rotation.empty()) {
        glm::quat q = sampleKeys(track.rotation, t);
        // A quaternion and its negative are the same rotation, but summed with opposite signs they
        // would cancel.
        if (sum.wr > 0.0f && glm::dot(sum.rotation, q) < 0.0f) q = -q;
        sum.rotation += q * w;
        sum.wr += w;
      }
      if (!track.scale.empty()) {
        sum.scale += sampleKeys(track.scale, t) * w;
        sum.ws += w;
      }
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Sum& sum = sums[i];
    // Dividing by the summed weight lets the weights add up to other than 1: positions 0 and 3 at
    // 0.25 and 0.5 give 1.5 / 0.75 = 2.
    if (sum.wp > 0.0f) out[i].position = sum.position / sum.wp;
    // Normalising removes the weight, so no division is needed here.
    if (sum.wr > 0.0f) out[i].rotation = glm::normalize(sum.rotation);
    if (sum.ws > 0.0f) out[i].scale = sum.scale / sum.ws;
  }
}

}  // namespace bh::render
