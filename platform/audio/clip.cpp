/*
 * Builds clips from float or 16-bit samples and refuses malformed input. Both factories end in the
 * AudioClip constructor, which checks its own arguments, so a clip built directly obeys the same
 * limits.
 */
#include "platform/audio/clip.h"

#include <stdexcept>

namespace bh::audio {

namespace {
void validate(std::size_t count, int channels, int sampleRate) {
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("audio clip: channels must be 1 or 2, got " + std::to_string(channels));
  if (sampleRate < 8000 || sampleRate > 192000)
    throw std::invalid_argument("audio clip: unsupported sample rate " + std::to_string(sampleRate));
  // The channel check has to come first, since a count of 0 would divide by zero here. Seven
  // stereo samples leave a remainder of 1 and throw; an empty buffer passes as a clip of zero
  // frames.
  if (count % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("audio clip: sample count is not a whole number of frames");
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
  validate(samples_.size(), channels_, sampleRate_);
}

ClipPtr makeClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(interleaved), channels, sampleRate);
}

ClipPtr makeClip16(std::string name, std::span<const std::int16_t> interleaved, int channels,
                   int sampleRate) {
  // Checked before the conversion so that bad arguments throw before the float buffer is
  // allocated.
  validate(interleaved.size(), channels, sampleRate);
  std::vector<float> samples(interleaved.size());
  // -32768 becomes exactly -1, and 32767 lands just below 1.
  for (std::size_t i = 0; i < interleaved.size(); ++i) samples[i] = static_cast<float>(interleaved[i]) / 32768.0f;
  return makeClip(std::move(name), std::move(samples), channels, sampleRate);
}

}  // namespace bh::audio
