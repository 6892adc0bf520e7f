/*
 * Converts decibel levels to linear gains and holds a fixed tree of groups. Setting a level clamps
 * and stores it, then fires the callback; gains are not cached but worked out along the parent
 * chain on request.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace bh::audio {

float decibelsToGain(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0f;  // also catches NaN
  // 0 dB gives 1, -20 dB gives 0.1, and 40 dB is capped at 20 dB, which gives 10.
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

bool MixerGroup::setFloat(std::string_view parameter, float value) {
  if (parameter != kVolumeParameter) return false;
  // std::clamp would let NaN through, because its comparisons with NaN are false.
  if (std::isnan(value)) value = kSilentDecibels;
  const float clamped = std::clamp(value, kSilentDecibels, kMaxDecibels);
  // Compared after clamping, so setting 30 and then 25 notifies once: both are stored as 20.
  if (clamped == volumeDb_) return true;
  volumeDb_ = clamped;
  if (onChanged_) onChanged_();
  return true;
}

bool MixerGroup::getFloat(std::string_view parameter, float& value) const {
  if (parameter != kVolumeParameter) return false;
  value = volumeDb_;
  return true;
}

float MixerGroup::effectiveGain() const {
  float g = gain();
  for (const MixerGroup* p = parent_; p; p = p->parent_) g *= p->gain();
  return g;
}

Mixer::Mixer() {
  // Master goes first because the others take its address as parent, and the accessors index the
  // groups in this order.
  groups_.push_back(std::make_unique<MixerGroup>(std::string(kMasterGroup), nullptr));
  groups_.push_back(std::make_unique<MixerGroup>(std::string(kMusicGroup), groups_[0].get()));
  groups_.push_back(std::make_unique<MixerGroup>(std::string(kEffectsGroup), groups_[0].get()));
}

MixerGroup* Mixer::find(std::string_view name) {
  for (auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

void Mixer::setChangeListener(std::function<void()> listener) {
  for (auto& g : groups_) g->onChanged_ = listener;
}

}  // namespace bh::audio
