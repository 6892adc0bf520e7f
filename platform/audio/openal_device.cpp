// OpenAL Soft behind the device interface: the system's output device or a
// loopback device that renders into memory. Every call first makes this
// device's context current, so several devices (one per game context) can
// live in one process.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/device.h"

namespace bh::audio {

namespace {

// The sound card is a process-wide resource: only one game context may
// drive it; the others get the null device.
std::atomic<bool> realDeviceTaken{false};

// Switches the process to the given context unless it is already current. Nothing is put back when
// the object goes out of scope, so a method that touches a source or buffer builds its own Current
// or runs inside a caller that did.
class Current {
 public:
  explicit Current(ALCcontext* ctx) {
    if (alcGetCurrentContext() != ctx) alcMakeContextCurrent(ctx);
  }
};

// Owns one ALC device and context, the sources behind its voices and the buffers made from clips.
// A voice shares ownership of its clip while buffers_ only watches clips weakly, so a buffer stays
// until advance() finds its clip expired.
class OpenAlDevice final : public AudioDevice {
 public:
  // Takes over a device and context that are already open; the destructor closes both.
  OpenAlDevice(DeviceKind kind, ALCdevice* device, ALCcontext* context, int rate)
      : kind_(kind), device_(device), context_(context), rate_(rate) {
    Current c(context_);
    alDistanceModel(AL_NONE);  // attenuation is computed by the service
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    // render_ stays null for the real device, which makes render() answer false there.
    if (kind_ == DeviceKind::Loopback)
      render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = name ? name : "";
  }

  ~OpenAlDevice() override {
    {
      Current c(context_);
      // Sources go first, because OpenAL refuses to delete a buffer that is still attached to a
      // source.
      for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
      }
      for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    }
    // A context must not be current when it is destroyed, and it has to go before its device
    // closes. Another device's next Current sees the mismatch and makes its own context current
    // again.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    // Given back last, so another openReal cannot claim the card before this device has closed it.
    if (kind_ == DeviceKind::Real) realDeviceTaken = false;
  }

  DeviceKind kind() const override { return kind_; }
  std::string description() const override {
    return std::string(deviceKindName(kind_)) + " OpenAL device \"" + name_ + "\" at " + std::to_string(rate_) + " Hz";
  }

  VoiceId createVoice() override {
    Current c(context_);
    // Clears any older error, so the check below sees only the outcome of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Positions count from the listener, so the origin is the listener's own place and no listener
    // position has to be set.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_MAX_GAIN, 1000.0f);  // group gains may exceed 1 (+20 dB)
    // Ids start at 1, which leaves 0 free to report failure.
    const VoiceId id = nextId_++;
    voices_[id] = Voice{source, nullptr, {}};
    applyPosition(voices_[id]);
    return id;
  }

  // An unknown id is ignored. The clip's buffer stays in buffers_, since other voices may be using
  // it.
  void destroyVoice(VoiceId id) override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Current c(context_);
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
  }

  // OpenAL rejects a new AL_BUFFER on a playing or paused source, so the order is stop, detach,
  // attach. Detaching also comes before the old clip is released, so that its buffer can be purged
  // later. A null clip leaves the voice empty, and play() then does nothing.
  void setClip(VoiceId id, const ClipPtr& clip) override {
    Voice* v = find(id);
    if (!v) return;
    Current c(context_);
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip = clip;
    if (clip) alSourcei(v->source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    applyPosition(*v);
  }

  void setGain(VoiceId id, float gain) override {
    if (Voice* v = find(id)) {
      Current c(context_);
      // OpenAL rejects a negative gain and would keep the old value, so it becomes 0 instead.
      alSourcef(v->source, AL_GAIN, std::max(0.0f, gain));
    }
  }
  void setPitch(VoiceId id, float pitch) override {
    if (Voice* v = find(id)) {
      Current c(context_);
      // OpenAL needs a pitch above zero, so a request for 0 plays at 0.01.
      alSourcef(v->source, AL_PITCH, std::clamp(pitch, 0.01f, 10.0f));
    }
  }
  void setLooping(VoiceId id, bool loop) override {
    if (Voice* v = find(id)) {
      Current c(context_);
      alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
  }
  void setPosition(VoiceId id, glm::vec3 p) override {
    if (Voice* v = find(id)) {
      v->position = p;
      Current c(context_);
      applyPosition(*v);
    }
  }

  void play(VoiceId id, float offsetSeconds) override {
    Voice* v = find(id);
    // A clip without frames has no length to wrap the offset by, so it must not reach the fmod
    // below.
    if (!v || !v->clip || v->clip->frames() == 0) return;
    Current c(context_);
    alSourceStop(v->source);
    // Wraps the start into the clip: 7.5 s into a 3 s clip starts at 1.5 s, and a negative offset
    // starts at 0. The source is stopped here, so OpenAL holds the offset until the play call.
    alSourcef(v->source, AL_SEC_OFFSET, std::fmod(std::max(0.0f, offsetSeconds), v->clip->length()));
    alSourcePlay(v->source);
  }
  void pause(VoiceId id) override {
    if (Voice* v = find(id)) {
      Current c(context_);
      alSourcePause(v->source);
    }
  }
  void stop(VoiceId id) override {
    if (Voice* v = find(id)) {
      Current c(context_);
      alSourceStop(v->source);
      // Rewinding puts the source in AL_INITIAL, which state() also reports as Stopped.
      alSourceRewind(v->source);
    }
  }
  VoiceState state(VoiceId id) const override {
    const Voice* v = find(id);
    if (!v) return VoiceState::Stopped;
    Current c(context_);
    ALint s = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &s);
    return s == AL_PLAYING ? VoiceState::Playing : s == AL_PAUSED ? VoiceState::Paused : VoiceState::Stopped;
  }
  float offset(VoiceId id) const override {
    const Voice* v = find(id);
    if (!v) return 0.0f;
    Current c(context_);
    ALfloat t = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &t);
    return t;
  }

  // The elapsed time is unused because OpenAL moves playback on itself; the call only frees
  // buffers of expired clips.
  void advance(float) override { purgeBuffers(); }

  bool render(std::span<float> out, std::size_t frames) override {
    // Output is interleaved stereo, so 512 frames need room for 1024 floats.
    if (!render_ || out.size() < frames * 2) return false;
    Current c(context_);
    render_(device_, out.data(), static_cast<ALCsizei>(frames));
    return true;
  }
  int outputRate() const override { return rate_; }

 private:
  struct Voice {
    ALuint source;
    ClipPtr clip;
    glm::vec3 position;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer;
  };

  Voice* find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
  }
  const Voice* find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
  }

  // Our listener space is x right, y up, z forward; OpenAL's looks down -z.
  void applyPosition(const Voice& v) {
    // Exactly the origin counts as a sound without a place. Where the extension exists, a stereo
    // clip's channels then go straight to the matching outputs instead of being placed around the
    // listener.
    const bool flat = v.position == glm::vec3(0.0f);
    // A sound 3 units ahead has z = 3 here and is handed over as -3.
    alSource3f(v.source, AL_POSITION, v.position.x, v.position.y, -v.position.z);
    if (directChannels_) alSourcei(v.source, AL_DIRECT_CHANNELS_SOFT, flat ? AL_TRUE : AL_FALSE);
  }

  // Finds the clip's buffer or uploads the samples on first use, so voices playing the same clip
  // share one buffer. The caller must already have made the context current. Entries are keyed by
  // address, and the weak pointer tells a living clip from a new one that reuses a freed address.
  ALuint bufferFor(const ClipPtr& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
    if (it != buffers_.end()) {  // an old clip at the same address
      alDeleteBuffers(1, &it->second.buffer);
      buffers_.erase(it);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const bool stereo = clip->channels() == 2;
    const auto samples = clip->samples();
    if (floatBuffers_) {
      alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, samples.data(),
                   static_cast<ALsizei>(samples.size_bytes()), clip->sampleRate());
    } else {
      std::vector<std::int16_t> pcm(samples.size());
      // Full scale is uneven: 1.0 gives 32768, which does not fit and is clamped to 32767, while
      // -1.0 gives -32768 exactly.
      for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::clamp(std::lrint(samples[i] * 32768.0f), -32768L, 32767L));
      alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                   static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    }
    buffers_[clip.get()] = Buffer{clip, buffer};
    return buffer;
  }

  // Voices hold their clips, so an expired clip's buffer is attached nowhere.
  void purgeBuffers() {
    bool any = false;
    // Looks before deleting, so a call with nothing expired returns without switching contexts.
    for (auto& [k, b] : buffers_) any = any || b.clip.expired();
    if (!any) return;
    Current c(context_);
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  DeviceKind kind_;
  ALCdevice* device_;
  ALCcontext* context_;
  int rate_;
  std::string name_;
  bool floatBuffers_ = false;
  bool directChannels_ = false;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  std::unordered_map<VoiceId, Voice> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  VoiceId nextId_ = 1;
};

std::unique_ptr<AudioDevice> openReal(const LogSink& log) {
  bool expected = false;
  // Tests and claims the flag in one atomic step, so of two threads opening at once only one goes
  // on. The failure returns below give the claim back; after success the destructor does.
  if (!realDeviceTaken.compare_exchange_strong(expected, true)) {
    if (log) log(LogSeverity::Info, "audio: the sound device belongs to another context; using the null device");
    return nullptr;
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    realDeviceTaken = false;
    if (log) log(LogSeverity::Warning, "audio: no sound device could be opened; playing silently");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    alcCloseDevice(device);
    realDeviceTaken = false;
    if (log) log(LogSeverity::Warning, "audio: could not create a context on the sound device; playing silently");
    return nullptr;
  }
  ALCint rate = 0;
  // No rate was requested for the context, so the device is asked which one it runs at.
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  return std::make_unique<OpenAlDevice>(DeviceKind::Real, device, context, rate);
}

std::unique_ptr<AudioDevice> openLoopback(const LogSink& log, int rate) {
  // The null device is queried because no device is open yet.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    if (log) log(LogSeverity::Warning, "audio: OpenAL has no loopback rendering; using the null device");
    return nullptr;
  }
  auto openLoop =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* device = openLoop ? openLoop(nullptr) : nullptr;
  if (!device) {
    if (log) log(LogSeverity::Warning, "audio: could not open a loopback device; using the null device");
    return nullptr;
  }
  // Names and values in pairs, ended by 0. Stereo float matches the two floats per frame that
  // render() counts on. HRTF and the output limiter are switched off, so neither alters the
  // rendered mix.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,            rate,
                               ALC_HRTF_SOFT,            ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    if (log) log(LogSeverity::Warning, "audio: loopback format not supported; using the null device");
    return nullptr;
  }
  return std::make_unique<OpenAlDevice>(DeviceKind::Loopback, device, context, rate);
}

}  // namespace

std::unique_ptr<AudioDevice> openDevice(DeviceKind kind, const LogSink& log, DeviceOptions options) {
  std::unique_ptr<AudioDevice> device;
  if (kind == DeviceKind::Real) device = openReal(log);
  if (kind == DeviceKind::Loopback) device = openLoopback(log, options.loopbackRate);
  // Covers a failed open as well as a kind that is neither Real nor Loopback.
  if (!device) device = openNullDevice();
  if (log) log(LogSeverity::Info, "audio: " + device->description());
  return device;
}

}  // namespace bh::audio
