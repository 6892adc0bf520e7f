#pragma once
// A sound clip: immutable interleaved float samples (mono or stereo) at a
// sample rate. Clips are shared between sources and devices by pointer; a
// device uploads each clip once and drops its copy when the clip is gone.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bh::audio {

class AudioClip {
 public:
  // `samples` are interleaved frames of `channels` values in -1..1.
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  std::span<const float> samples() const { return samples_; }
  float sample(std::size_t frame, int channel) const {
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
  }

 private:
  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Clips made in memory. Throw std::invalid_argument for a channel count
// other than 1 or 2, a sample rate outside 8000..192000, or a sample count
// that is not a whole number of frames.
ClipPtr makeClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate);
ClipPtr makeClip16(std::string name, std::span<const std::int16_t> interleaved, int channels,
                   int sampleRate);

}  // namespace bh::audio
