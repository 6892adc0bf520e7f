/*
 * Plays the sounds of emitters through an output device that can be exchanged while running. An
 * emitter has at most one main voice, taken when it first plays, and a short list of one-shot
 * voices; released voices wait in freeVoices_ for reuse. Settings and positions are only stored,
 * and applyAll carries them to the voices on update, on render and when the mixer changes. Regular
 * calls of update also advance the device and collect finished one-shots. Voice ids belong to one
 * device, so openDevice destroys them before switching.
 */
#include "platform/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace bh::audio {

namespace {
bool sounding(VoiceState s) { return s != VoiceState::Stopped; }
}  // namespace

// With a minimum of 1 and a maximum of 11, a distance of 6 gives 1 - 5/10 = 0.5 for linear rolloff
// and 1/6 otherwise. Past the maximum the linear curve stays at 0, while the other one holds at
// 1/11 and never falls silent. The lower bound on minD keeps the division away from zero.
float distanceAttenuation(const EmitterSettings& s, float distance) {
  const float minD = std::max(s.minDistance, 1e-3f);
  const float maxD = std::max(s.maxDistance, minD);
  const float d = std::clamp(distance, minD, maxD);
  if (s.rolloff == Rolloff::Linear) return maxD > minD ? 1.0f - (d - minD) / (maxD - minD) : 1.0f;
  return minD / d;
}

// Starting on the null device means device_ can be used at once, before openDevice is called.
AudioService::AudioService(LogSink log) : log_(std::move(log)), device_(openNullDevice()) {
  mixer_.setChangeListener([this] { applyAll(); });
}

AudioService::~AudioService() {
  stopCapture();
  for (auto& [id, e] : emitters_) {
    if (e.voice) device_->destroyVoice(e.voice);
    for (auto& s : e.oneShots) device_->destroyVoice(s.voice);
  }
  for (VoiceId v : freeVoices_) device_->destroyVoice(v);
}

// Emitters keep their ids and settings across the switch, and main voices that were sounding start
// again at their old offset. One-shots are cut and not resumed.
DeviceKind AudioService::openDevice(DeviceKind kind, DeviceOptions options) {
  requested_ = kind;
  stopCapture();
  // Remember what was playing, then move every emitter to the new device.
  struct Resume {
    EmitterId id;
    float time;
    bool paused;
  };
  std::vector<Resume> resume;
  for (auto& [id, e] : emitters_) {
    if (e.voice && sounding(device_->state(e.voice))) resume.push_back({id, device_->offset(e.voice), e.paused});
    if (e.voice) device_->destroyVoice(e.voice);
    for (auto& s : e.oneShots) device_->destroyVoice(s.voice);
    e.voice = 0;
    e.oneShots.clear();
    // Forgetting the applied clip makes applyClip hand it to the new voice; otherwise the clips
    // would compare equal and the new voice would get none.
    e.appliedClip = nullptr;
  }
  for (VoiceId v : freeVoices_) device_->destroyVoice(v);
  freeVoices_.clear();
  device_.reset();
  device_ = bh::audio::openDevice(kind, log_, options);
  voiceShortageLogged_ = false;
  // The debt counts frames at the old device's rate, so it means nothing for the new one.
  renderDebt_ = 0;
  for (const Resume& r : resume) {
    Emitter& e = emitters_.at(r.id);
    ensureMainVoice(e);
    if (!e.voice) continue;
    applyClip(e);
    applyVoice(e, e.voice, 1.0f, false);
    device_->play(e.voice, r.time);
    if (r.paused) device_->pause(e.voice);
  }
  return device_->kind();
}

ClipPtr AudioService::loadClip(std::string_view path) {
  ClipPtr clip = clips_.find(path);
  if (!clip) log(LogSeverity::Error, "audio clip not found: \"" + std::string(path) + "\"");
  return clip;
}

void AudioService::setListener(glm::vec3 position, glm::quat rotation) {
  listenerPosition_ = position;
  listenerRotation_ = glm::normalize(rotation);
}

EmitterId AudioService::createEmitter() {
  const EmitterId id = nextEmitter_++;
  emitters_[id] = Emitter{};
  return id;
}

void AudioService::destroyEmitter(EmitterId id) {
  Emitter* e = find(id);
  if (!e) return;
  if (e->voice) releaseVoice(e->voice);
  for (auto& s : e->oneShots) releaseVoice(s.voice);
  emitters_.erase(id);
}

// Throws for an unknown id, unlike the other calls, which ignore one. Changes made through the
// reference reach a voice at the next apply.
EmitterSettings& AudioService::settings(EmitterId id) { return emitters_.at(id).settings; }

void AudioService::setPosition(EmitterId id, glm::vec3 worldPosition) {
  if (Emitter* e = find(id)) e->position = worldPosition;
}

// Starts from the beginning even if the emitter is already playing. The voice's settings are
// applied before it starts, so its first samples do not use stale gain or direction.
void AudioService::play(EmitterId id) {
  Emitter* e = find(id);
  if (!e || !e->settings.clip) return;
  ensureMainVoice(*e);
  if (!e->voice) return;
  applyClip(*e);
  applyVoice(*e, e->voice, 1.0f, false);
  device_->play(e->voice, 0.0f);
  e->paused = false;
}

// The main voice is stopped but stays with the emitter for the next play; the one-shot voices go
// back to the pool.
void AudioService::stop(EmitterId id) {
  Emitter* e = find(id);
  if (!e) return;
  if (e->voice) device_->stop(e->voice);
  for (auto& s : e->oneShots) releaseVoice(s.voice);
  e->oneShots.clear();
  e->paused = false;
}

// Affects the main voice only; one-shots play on.
void AudioService::pause(EmitterId id) {
  Emitter* e = find(id);
  if (!e || !e->voice || device_->state(e->voice) != VoiceState::Playing) return;
  device_->pause(e->voice);
  e->paused = true;
}

void AudioService::unPause(EmitterId id) {
  Emitter* e = find(id);
  if (!e || !e->voice || !e->paused) return;
  e->paused = false;
  if (device_->state(e->voice) == VoiceState::Paused) device_->play(e->voice, device_->offset(e->voice));
}

void AudioService::playOneShot(EmitterId id, const ClipPtr& clip, float volumeScale) {
  Emitter* e = find(id);
  if (!e || !clip) return;
  VoiceId voice = 0;
  if (e->oneShots.size() >= kMaxOneShotsPerEmitter) {
    voice = e->oneShots.front().voice;  // cut the oldest
    e->oneShots.erase(e->oneShots.begin());
  } else {
    voice = takeVoice();
    if (!voice) return;
  }
  e->oneShots.push_back({voice, std::max(0.0f, volumeScale)});
  device_->setClip(voice, clip);
  // A pooled voice may have looped as a main voice before, so looping is switched off explicitly.
  device_->setLooping(voice, false);
  applyVoice(*e, voice, e->oneShots.back().volumeScale, true);
  device_->play(voice, 0.0f);
}

bool AudioService::isPlaying(EmitterId id) const {
  const Emitter* e = find(id);
  if (!e) return false;
  if (e->voice && device_->state(e->voice) == VoiceState::Playing) return true;
  for (const auto& s : e->oneShots)
    if (device_->state(s.voice) == VoiceState::Playing) return true;
  return false;
}

float AudioService::time(EmitterId id) const {
  const Emitter* e = find(id);
  return e && e->voice ? device_->offset(e->voice) : 0.0f;
}

std::size_t AudioService::activeOneShots(EmitterId id) const {
  const Emitter* e = find(id);
  return e ? e->oneShots.size() : 0;
}

// The order matters: settings are applied before the device advances, and one-shots are collected
// afterwards, so one that ends in this step frees its voice in the same call.
void AudioService::update(float seconds) {
  applyAll();
  device_->advance(std::max(0.0f, seconds));
  if (device_->kind() == DeviceKind::Loopback) renderFor(seconds);
  for (auto& [id, e] : emitters_) {
    auto done = std::remove_if(e.oneShots.begin(), e.oneShots.end(), [&](const Emitter::OneShot& s) {
      if (sounding(device_->state(s.voice))) return false;
      releaseVoice(s.voice);
      return true;
    });
    e.oneShots.erase(done, e.oneShots.end());
  }
}

// The result is interleaved stereo, two floats per frame, and empty on any device but loopback.
// These frames are not written to a running capture.
std::vector<float> AudioService::render(std::size_t frames) {
  std::vector<float> out;
  if (device_->kind() != DeviceKind::Loopback) return out;
  applyAll();
  out.resize(frames * 2);
  device_->render(out, frames);
  return out;
}

bool AudioService::startCapture(const std::filesystem::path& path, std::string* error) {
  if (device_->kind() != DeviceKind::Loopback) {
    if (error) *error = "audio capture needs the loopback device";
    return false;
  }
  return capture_.open(path, 2, device_->outputRate(), WavSampleFormat::Int16, error);
}

void AudioService::stopCapture() { capture_.close(); }

void AudioService::renderFor(float seconds) {
  // Fractions of a frame are carried over. At 48000 frames per second a step of 0.01001 s is
  // 480.48 frames: 480 are rendered and 0.48 waits for the next call. Dropping it would make the
  // output drift behind the game's time.
  renderDebt_ += static_cast<double>(std::max(0.0f, seconds)) * device_->outputRate();
  auto frames = static_cast<std::size_t>(renderDebt_);
  renderDebt_ -= static_cast<double>(frames);
  std::vector<float> block;
  // Bounds the buffer for a long step: 10000 frames are rendered as 4096, 4096 and 1808.
  constexpr std::size_t kChunk = 4096;
  while (frames > 0) {
    const std::size_t n = std::min(frames, kChunk);
    block.resize(n * 2);
    device_->render(block, n);
    if (capture_.isOpen()) capture_.write(block);
    frames -= n;
  }
}

AudioService::Emitter* AudioService::find(EmitterId id) {
  auto it = emitters_.find(id);
  return it == emitters_.end() ? nullptr : &it->second;
}
const AudioService::Emitter* AudioService::find(EmitterId id) const {
  auto it = emitters_.find(id);
  return it == emitters_.end() ? nullptr : &it->second;
}

// Returns 0 when the device has no voice left, which callers must check. The warning appears once
// per opened device.
VoiceId AudioService::takeVoice() {
  if (!freeVoices_.empty()) {
    VoiceId v = freeVoices_.back();
    freeVoices_.pop_back();
    return v;
  }
  VoiceId v = device_->createVoice();
  if (!v && !voiceShortageLogged_) {
    log(LogSeverity::Warning, "audio: out of voices; sounds are dropped until some finish");
    voiceShortageLogged_ = true;
  }
  return v;
}

// Clears the clip so that a waiting voice does not hold on to it. The caller must drop its own
// copy of the id, or two owners would share one voice.
void AudioService::releaseVoice(VoiceId voice) {
  device_->stop(voice);
  device_->setClip(voice, nullptr);
  freeVoices_.push_back(voice);
}

void AudioService::ensureMainVoice(Emitter& e) {
  if (!e.voice) e.voice = takeVoice();
}

void AudioService::applyClip(Emitter& e) {
  if (!e.voice || e.appliedClip == e.settings.clip) return;
  device_->setClip(e.voice, e.settings.clip);
  e.appliedClip = e.settings.clip;
  e.paused = false;
}

void AudioService::applyVoice(const Emitter& e, VoiceId voice, float volumeScale, bool oneShot) {
  const EmitterSettings& s = e.settings;
  MixerGroup& group = s.output ? *s.output : mixer_.master();
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  glm::vec3 direction(0.0f);
  float attenuation = 1.0f;
  if (blend > 0.0f) {
    // The inverse rotation turns the offset into the listener's own axes, so the device gets a
    // direction relative to the ears.
    const glm::vec3 rel = glm::inverse(listenerRotation_) * (e.position - listenerPosition_);
    const float distance = glm::length(rel);
    // The flat part of a sound is not weakened by distance: with a blend of 0.5 and a distance
    // attenuation of 0.2 the result is 0.5 + 0.5 * 0.2 = 0.6.
    attenuation = (1.0f - blend) + blend * distanceAttenuation(s, distance);
    // Blend the apparent direction from straight ahead towards the real one.
    const glm::vec3 real = distance > 1e-4f ? rel / distance : glm::vec3(0, 0, 1);
    // With a blend of 0.5 and a source exactly behind, the two directions cancel to zero, which
    // cannot be normalized. The tiny forward part avoids that.
    direction = glm::normalize((1.0f - blend) * glm::vec3(0, 0, 1) + blend * real + glm::vec3(0, 0, 1e-6f));
  }
  // Mute only sets the gain to zero, so the voice keeps running and is at the right place when
  // unmuted.
  const float gain = s.mute ? 0.0f
                            : std::clamp(s.volume, 0.0f, 1.0f) * volumeScale * group.effectiveGain() * attenuation;
  device_->setGain(voice, gain);
  device_->setPitch(voice, s.pitch);
  device_->setPosition(voice, direction);
  if (!oneShot) device_->setLooping(voice, s.loop);
}

void AudioService::applyAll() {
  for (auto& [id, e] : emitters_) {
    if (e.voice) {
      // A clip exchanged in the settings is picked up here without a new call of play.
      if (e.appliedClip != e.settings.clip) applyClip(e);
      applyVoice(e, e.voice, 1.0f, false);
    }
    for (const auto& s : e.oneShots) applyVoice(e, s.voice, s.volumeScale, true);
  }
}

}  // namespace bh::audio
