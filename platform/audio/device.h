#pragma once
// The narrow interface in front of the sound output. A device plays voices:
// each voice has one clip, a gain, a pitch, a loop flag and a position
// relative to the listener (x right, y up, z forward, in world units; the
// zero vector means "not spatial": played centred, stereo clips unpanned).
//
// Devices: Null (no sound library at all: voices keep their play state and
// time as the owner advances it), Real (the system's output through OpenAL,
// falling back to Null when it cannot be opened) and Loopback (OpenAL
// rendering into memory on request, for tests and for capture to a file).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/audio/clip.h"

namespace bh::audio {

enum class DeviceKind { Null, Real, Loopback };
std::string_view deviceKindName(DeviceKind kind);

enum class LogSeverity { Info, Warning, Error };
using LogSink = std::function<void(LogSeverity, std::string_view)>;

using VoiceId = std::uint32_t;  // 0 is never a valid voice
enum class VoiceState { Stopped, Playing, Paused };

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual DeviceKind kind() const = 0;
  virtual std::string description() const = 0;

  // 0 when the device has no voice left.
  virtual VoiceId createVoice() = 0;
  virtual void destroyVoice(VoiceId) = 0;

  // Assigning a clip stops the voice. nullptr leaves it without a clip.
  virtual void setClip(VoiceId, const ClipPtr& clip) = 0;
  virtual void setGain(VoiceId, float gain) = 0;
  virtual void setPitch(VoiceId, float pitch) = 0;
  virtual void setLooping(VoiceId, bool loop) = 0;
  virtual void setPosition(VoiceId, glm::vec3 relativeToListener) = 0;

  // Starts at `offsetSeconds` into the clip (restarting if playing).
  virtual void play(VoiceId, float offsetSeconds = 0.0f) = 0;
  virtual void pause(VoiceId) = 0;
  virtual void stop(VoiceId) = 0;
  virtual VoiceState state(VoiceId) const = 0;
  // Seconds into the clip.
  virtual float offset(VoiceId) const = 0;

  // Called once per frame with the real time since the last call: the null
  // device moves its voices on; OpenAL devices tidy up.
  virtual void advance(float seconds) = 0;

  // Loopback only: render `frames` stereo frames into `out`
  // (2 × frames floats). Other devices return false and leave it alone.
  virtual bool render(std::span<float> out, std::size_t frames) { (void)out; (void)frames; return false; }
  // The rate of rendered output (and of the mix in general); 0 if unknown.
  virtual int outputRate() const { return 0; }
};

struct DeviceOptions {
  int loopbackRate = 44100;  // frames per second rendered by a loopback device
};

// Opens a device of the requested kind. A Real or Loopback device that
// cannot be opened is reported on `log` and replaced by a Null device, so
// callers always get a working device; check kind() to see what opened.
std::unique_ptr<AudioDevice> openDevice(DeviceKind kind, const LogSink& log, DeviceOptions options = {});

std::unique_ptr<AudioDevice> openNullDevice();

}  // namespace bh::audio
