#pragma once
// The audio of one game context: its AudioService (device, mixer groups,
// clips) kept in the context's class-wide state, and the frame hook that
// moves sources and the listener with their objects and advances playback
// by real (unscaled) frame time after each frame's late updates.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_service.h"
#include "platform/engine/system.h"

namespace bh::engine {
class GameContext;
}

namespace bh::audio {

class AudioSource;
class AudioListener;

class ContextAudio final : public engine::System {
 public:
  ContextAudio() = default;
  ~ContextAudio() override;
  ContextAudio(const ContextAudio&) = delete;
  ContextAudio& operator=(const ContextAudio&) = delete;

  AudioService& service() { return *service_; }
  // The listener in force: the most recently enabled one still enabled.
  AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  void afterFrame() override;

 private:
  friend ContextAudio& contextAudio(engine::GameContext& context);
  friend class AudioSource;
  friend class AudioListener;

  void attach(engine::GameContext& context);

  engine::GameContext* context_ = nullptr;
  std::unique_ptr<AudioService> service_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

// The context's audio, set up on first use on the null device.
ContextAudio& contextAudio(engine::GameContext& context);
inline AudioService& audioService(engine::GameContext& context) { return contextAudio(context).service(); }

// Picks the context's output device. The game asks for Real at start-up
// (falling back to null, with a log line, when there is no sound card; only
// one context in a process gets the sound card), servers and logic tests
// stay on Null, audio tests use Loopback.
DeviceKind openAudioDevice(engine::GameContext& context, DeviceKind kind, DeviceOptions options = {});

// Shortcuts: a clip by resource path (nullptr and an error line when
// unknown) and a mixer group by name ("Master", "Music", "Effects").
ClipPtr loadClip(engine::GameContext& context, std::string_view path);
MixerGroup* mixerGroup(engine::GameContext& context, std::string_view name);

}  // namespace bh::audio
