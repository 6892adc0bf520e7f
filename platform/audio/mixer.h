#pragma once
// Mixer groups: "Master" with "Music" and "Effects" under it. Each group
// exposes one parameter, "Volume", in decibels; a source routed to a group
// is scaled by the product of its group's gain and every parent's gain.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bh::audio {

// At or below this level a group is silent (gain exactly 0).
inline constexpr float kSilentDecibels = -80.0f;
// The loudest level a group accepts; louder requests are clamped.
inline constexpr float kMaxDecibels = 20.0f;

// 10^(dB/20), with kSilentDecibels and below (and NaN) mapped to exactly 0.
float decibelsToGain(float decibels);

inline constexpr std::string_view kMasterGroup = "Master";
inline constexpr std::string_view kMusicGroup = "Music";
inline constexpr std::string_view kEffectsGroup = "Effects";
inline constexpr std::string_view kVolumeParameter = "Volume";

class MixerGroup {
 public:
  MixerGroup(std::string name, MixerGroup* parent) : name_(std::move(name)), parent_(parent) {}

  const std::string& name() const { return name_; }
  MixerGroup* parent() const { return parent_; }

  // Exposed parameters by name; only "Volume" (decibels) exists. Returns
  // false, changing nothing, for an unknown parameter.
  bool setFloat(std::string_view parameter, float value);
  bool getFloat(std::string_view parameter, float& value) const;

  float volumeDecibels() const { return volumeDb_; }
  // This group's own gain, and the gain through every parent up to Master.
  float gain() const { return decibelsToGain(volumeDb_); }
  float effectiveGain() const;

 private:
  friend class Mixer;
  std::string name_;
  MixerGroup* parent_;
  float volumeDb_ = 0.0f;
  std::function<void()> onChanged_;
};

class Mixer {
 public:
  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  MixerGroup& master() { return *groups_[0]; }
  MixerGroup& music() { return *groups_[1]; }
  MixerGroup& effects() { return *groups_[2]; }
  // nullptr for an unknown name.
  MixerGroup* find(std::string_view name);

  // Called after any group's volume changed (the service re-applies gains).
  void setChangeListener(std::function<void()> listener);

 private:
  std::vector<std::unique_ptr<MixerGroup>> groups_;
};

}  // namespace bh::audio
