// The device without any sound library: voices keep clip, play state and
// time, moved on by advance(), so game logic behaves as with sound.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/device.h"

namespace bh::audio {

namespace {

// Simulates playback in a map of voices whose time moves on only in advance(). Calls with an
// unknown id are ignored, and queries report such a voice as stopped at 0. Gain and position are
// dropped because neither affects play state or time.
class NullDevice final : public AudioDevice {
 public:
  DeviceKind kind() const override { return DeviceKind::Null; }
  std::string description() const override { return "null (no sound output)"; }

  VoiceId createVoice() override {
    // Counting starts at 1, which keeps 0 free as the invalid id.
    const VoiceId id = nextId_++;
    voices_[id] = Voice{};
    return id;
  }
  void destroyVoice(VoiceId id) override { voices_.erase(id); }

  void setClip(VoiceId id, const ClipPtr& clip) override {
    if (Voice* v = find(id)) {
      v->clip = clip;
      v->state = VoiceState::Stopped;
      v->time = 0;
    }
  }
  void setGain(VoiceId, float) override {}
  void setPitch(VoiceId id, float pitch) override {
    if (Voice* v = find(id)) v->pitch = pitch;
  }
  void setLooping(VoiceId id, bool loop) override {
    if (Voice* v = find(id)) v->loop = loop;
  }
  void setPosition(VoiceId, glm::vec3) override {}

  void play(VoiceId id, float offsetSeconds) override {
    Voice* v = find(id);
    // A clip without frames has length 0, and fmod by 0 would make the time NaN, so such a voice
    // never starts.
    if (!v || !v->clip || v->clip->frames() == 0) return;
    v->state = VoiceState::Playing;
    // Offsets past the end wrap even without looping: 5 s into a 2 s clip starts at 1 s. Negative
    // offsets start at 0.
    v->time = std::fmod(std::max(0.0f, offsetSeconds), v->clip->length());
  }
  void pause(VoiceId id) override {
    // The time is left alone, so offset() still gives the place to hand back to play(). A stopped
    // voice stays stopped.
    if (Voice* v = find(id); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
  }
  void stop(VoiceId id) override {
    if (Voice* v = find(id)) {
      v->state = VoiceState::Stopped;
      v->time = 0;
    }
  }
  VoiceState state(VoiceId id) const override {
    auto it = voices_.find(id);
    return it == voices_.end() ? VoiceState::Stopped : it->second.state;
  }
  float offset(VoiceId id) const override {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0f : it->second.time;
  }

  void advance(float seconds) override {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    for (auto& [id, v] : voices_) {
      if (v.state != VoiceState::Playing) continue;
      // The clip needs no null check: play() refuses a voice without one, and setClip() stops the
      // voice, so a playing voice has a clip with frames.
      const float length = v.clip->length();
      // Pitch scales the speed: 0.5 s at pitch 2 moves 1 s into the clip. A negative pitch counts
      // as 0 and holds the voice in place.
      v.time += seconds * std::max(0.0f, v.pitch);
      if (v.time < length) continue;
      if (v.loop) {
        // Keeps the overshoot: in a 2 s clip, 1.75 s plus a step of 0.5 s carries on at 0.25 s. A
        // step spanning several loops is folded the same way.
        v.time = std::fmod(v.time, length);
      } else {
        v.state = VoiceState::Stopped;
        v.time = 0;
      }
    }
  }

 private:
  struct Voice {
    ClipPtr clip;
    float pitch = 1;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
    float time = 0;
  };
  Voice* find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
  }

  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> openNullDevice() { return std::make_unique<NullDevice>(); }

std::string_view deviceKindName(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Null: return "null";
    case DeviceKind::Real: return "real";
    case DeviceKind::Loopback: return "loopback";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

}  // namespace bh::audio
