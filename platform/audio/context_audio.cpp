/*
 * Ties AudioSource and AudioListener components to the AudioService of their game context. The
 * first use through contextAudio creates the service and registers the frame hook; sources then
 * each own one emitter, while enabled listeners form a list whose last entry is in force.
 * Component fields reach the service only through push, which runs for each registered source
 * after a frame and also right before a play or one-shot. The registered pointers are raw, so
 * components must take themselves out of the lists before they go away.
 */
#include "platform/audio/context_audio.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"

namespace bh::audio {

ContextAudio::~ContextAudio() {
  if (context_) context_->removeSystem(this);
}

void ContextAudio::attach(engine::GameContext& context) {
  context_ = &context;
  engine::Log* log = &context.log();
  // The sink holds a pointer to the context's log, so that log must outlive the service.
  service_ = std::make_unique<AudioService>([log](LogSeverity s, std::string_view text) {
    switch (s) {
      case LogSeverity::Info: log->info(text); break;
      case LogSeverity::Warning: log->warning(text); break;
      case LogSeverity::Error: log->error(text); break;
    }
  });
  context.addSystem(this);
}

void ContextAudio::afterFrame() {
  // Positions only shape what a device plays; the null device plays nothing,
  // so a client without sound skips finding where each source is.
  const bool positioned = service_->deviceKind() != DeviceKind::Null;
  if (AudioListener* l = activeListener(); l && positioned)
    service_->setListener(l->transform().position(), l->transform().rotation());
  // Every push comes before the update, so the update works with this frame's fields and
  // positions.
  for (AudioSource* s : sources_) s->push(positioned);
  service_->update(context_->clock().unscaledDeltaTime);
}

ContextAudio& contextAudio(engine::GameContext& context) {
  ContextAudio& audio = context.state<ContextAudio>();
  // A null context_ marks state that was just default-constructed, so attach runs once and the
  // system is not registered twice.
  if (!audio.context_) audio.attach(context);
  return audio;
}

DeviceKind openAudioDevice(engine::GameContext& context, DeviceKind kind, DeviceOptions options) {
  return audioService(context).openDevice(kind, options);
}

ClipPtr loadClip(engine::GameContext& context, std::string_view path) { return audioService(context).loadClip(path); }

MixerGroup* mixerGroup(engine::GameContext& context, std::string_view name) {
  return audioService(context).mixer().find(name);
}

// --- AudioSource ---

void AudioSource::onCreate() {
  audio_ = &contextAudio(context());
  emitter_ = audio_->service().createEmitter();
  // The emitter lives until onDestroy and its settings stay where they are
  // (a node of the service's map), so each frame's push need not look it up.
  settings_ = &audio_->service().settings(emitter_);
  audio_->sources_.push_back(this);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  if (audio_) audio_->service().stop(emitter_);
}

void AudioSource::onDestroy() {
  if (!audio_) return;
  audio_->service().destroyEmitter(emitter_);
  // afterFrame dereferences every entry, so a destroyed source must not stay listed. Clearing
  // audio_ then turns later stop or pause calls into no-ops, and settings_ would dangle once its
  // emitter is gone.
  std::erase(audio_->sources_, this);
  audio_ = nullptr;
  emitter_ = 0;
  settings_ = nullptr;
}

void AudioSource::push(bool positioned) {
  AudioService& s = audio_->service();
  EmitterSettings& e = *settings_;
  e.clip = clip;
  e.volume = volume;
  e.pitch = pitch;
  e.loop = loop;
  e.mute = mute;
  e.spatialBlend = spatialBlend;
  e.minDistance = minDistance;
  e.maxDistance = maxDistance;
  e.rolloff = rolloffMode;
  e.output = outputAudioMixerGroup;
  if (!positioned) return;
  s.setPosition(emitter_, transform().position());
  // Sounds may start in mid-frame, before afterFrame has moved the listener, so its pose is
  // refreshed together with the source's position.
  if (AudioListener* l = audio_->activeListener()) s.setListener(l->transform().position(), l->transform().rotation());
}

void AudioSource::play() {
  if (!audio_ || !isActiveAndEnabled()) {
    log().warning("Can not play a disabled audio source");
    return;
  }
  push();
  audio_->service().play(emitter_);
}

void AudioSource::stop() {
  if (audio_) audio_->service().stop(emitter_);
}

void AudioSource::pause() {
  if (audio_) audio_->service().pause(emitter_);
}

void AudioSource::unPause() {
  if (audio_) audio_->service().unPause(emitter_);
}

void AudioSource::playOneShot(const ClipPtr& oneShot, float volumeScale) {
  if (!audio_ || !isActiveAndEnabled()) {
    log().warning("Can not play a disabled audio source");
    return;
  }
  push();
  audio_->service().playOneShot(emitter_, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const { return audio_ && audio_->service().isPlaying(emitter_); }

float AudioSource::time() const { return audio_ ? audio_->service().time(emitter_) : 0.0f; }

// --- AudioListener ---

void AudioListener::onEnable() {
  audio_ = &contextAudio(context());
  // Removing first keeps one entry per listener and moves it to the back. With A and then B
  // enabled, B is in force; disabling B hands over to A.
  std::erase(audio_->listeners_, this);
  audio_->listeners_.push_back(this);
}

void AudioListener::onDisable() {
  if (audio_) std::erase(audio_->listeners_, this);
}

bool AudioListener::isActiveListener() const { return audio_ && audio_->activeListener() == this; }

}  // namespace bh::audio
