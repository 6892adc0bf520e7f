#pragma once
// The audio of one game context: its device, its mixer groups, its clips by
// path, the listener and the emitters (the state behind each AudioSource).
// It knows nothing of scene objects; the engine glue feeds it positions.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/clip_library.h"
#include "platform/audio/device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav.h"

namespace bh::audio {

using EmitterId = std::uint32_t;  // 0 is never a valid emitter

enum class Rolloff { Logarithmic, Linear };

// The settings of one emitter; the service applies them to its voices.
struct EmitterSettings {
  ClipPtr clip;
  float volume = 1.0f;        // 0..1
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  float spatialBlend = 0.0f;  // 0 = plain 2D, 1 = fully positioned in 3D
  float minDistance = 1.0f;   // full loudness up to here
  float maxDistance = 500.0f; // no further attenuation beyond
  Rolloff rolloff = Rolloff::Logarithmic;
  MixerGroup* output = nullptr;  // nullptr: straight to Master
};

class AudioService {
 public:
  // Starts on the null device; openDevice() picks another.
  explicit AudioService(LogSink log = {});
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // Replaces the device (falling back to null when the requested one cannot
  // be opened). Emitters keep their settings; what was playing carries on
  // from where it was on the new device. Returns the kind that opened.
  DeviceKind openDevice(DeviceKind kind, DeviceOptions options = {});
  DeviceKind deviceKind() const { return device_->kind(); }
  // The kind last asked of openDevice (Null before), whether or not it
  // opened: a device that could not be opened is not tried again for nothing.
  DeviceKind requestedKind() const { return requested_; }
  AudioDevice& device() { return *device_; }

  Mixer& mixer() { return mixer_; }
  ClipLibrary& clips() { return clips_; }
  const ClipLibrary& clips() const { return clips_; }
  // The clip at `path`, or nullptr and an error line naming the path.
  ClipPtr loadClip(std::string_view path);

  void setListener(glm::vec3 position, glm::quat rotation);
  glm::vec3 listenerPosition() const { return listenerPosition_; }

  EmitterId createEmitter();
  void destroyEmitter(EmitterId id);
  bool exists(EmitterId id) const { return emitters_.count(id) != 0; }
  // Settings apply from the next update (a clip change stops the emitter).
  EmitterSettings& settings(EmitterId id);
  void setPosition(EmitterId id, glm::vec3 worldPosition);

  // The emitter's own clip: play restarts it, stop stops it and every
  // one-shot still sounding, pause keeps its place for unPause.
  void play(EmitterId id);
  void stop(EmitterId id);
  void pause(EmitterId id);
  void unPause(EmitterId id);
  // Plays `clip` once on top of whatever the emitter plays; several
  // one-shots overlap. The gain is volumeScale × the emitter's volume.
  void playOneShot(EmitterId id, const ClipPtr& clip, float volumeScale = 1.0f);
  // True while the emitter's clip or any of its one-shots plays.
  bool isPlaying(EmitterId id) const;
  // Seconds into the emitter's own clip.
  float time(EmitterId id) const;
  std::size_t activeOneShots(EmitterId id) const;

  // Once per frame with real seconds since the last: applies settings and
  // positions, moves the device on, renders a loopback device's output for
  // that time (into the capture file, if any) and retires finished one-shots.
  void update(float seconds);

  // Loopback only: renders `frames` stereo frames now (interleaved L, R).
  // Empty for other devices. Applies pending settings first.
  std::vector<float> render(std::size_t frames);

  // Writes everything a loopback device renders from now on to a WAV file.
  bool startCapture(const std::filesystem::path& path, std::string* error = nullptr);
  void stopCapture();
  bool capturing() const { return capture_.isOpen(); }

  // Oldest one-shots are cut when an emitter would exceed this many.
  static constexpr std::size_t kMaxOneShotsPerEmitter = 12;

 private:
  struct Emitter {
    EmitterSettings settings;
    ClipPtr appliedClip;
    glm::vec3 position{0.0f};
    VoiceId voice = 0;
    bool paused = false;
    struct OneShot {
      VoiceId voice;
      float volumeScale;
    };
    std::vector<OneShot> oneShots;
  };

  Emitter* find(EmitterId id);
  const Emitter* find(EmitterId id) const;
  VoiceId takeVoice();
  void releaseVoice(VoiceId voice);
  void ensureMainVoice(Emitter& e);
  void applyClip(Emitter& e);
  void applyVoice(const Emitter& e, VoiceId voice, float volumeScale, bool oneShot);
  void applyAll();
  void renderFor(float seconds);
  void log(LogSeverity s, std::string_view text) const {
    if (log_) log_(s, text);
  }

  LogSink log_;
  std::unique_ptr<AudioDevice> device_;
  DeviceKind requested_ = DeviceKind::Null;
  Mixer mixer_;
  ClipLibrary clips_;
  glm::vec3 listenerPosition_{0.0f};
  glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::unordered_map<EmitterId, Emitter> emitters_;
  EmitterId nextEmitter_ = 1;
  std::vector<VoiceId> freeVoices_;
  bool voiceShortageLogged_ = false;
  WavWriter capture_;
  double renderDebt_ = 0.0;  // frames owed to a loopback device
};

// The voice gain of a positioned emitter at `distance` from the listener
// before its volume and mixer: 1 inside minDistance, falling to the
// rolloff's value at maxDistance and staying there.
float distanceAttenuation(const EmitterSettings& s, float distance);

}  // namespace bh::audio
