#pragma once
// A sound source on a scene object: one clip to play, stop, pause and loop,
// overlapping one-shots on top, volume and pitch, 2D or placed in 3D at its
// object's position (spatialBlend), routed to a mixer group. Fields may be
// changed at any time; they take effect on the next play or frame.
#include "platform/audio/audio_service.h"
#include "platform/engine/component.h"

namespace bh::audio {

class ContextAudio;

class AudioSource : public engine::Component {
 public:
  ClipPtr clip;
  float volume = 1.0f;           // 0..1
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;      // play each time the source becomes enabled
  float spatialBlend = 0.0f;     // 0 = 2D, 1 = fully 3D
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  Rolloff rolloffMode = Rolloff::Logarithmic;
  MixerGroup* outputAudioMixerGroup = nullptr;  // nullptr: straight to Master

  // Restarts `clip` from its beginning. On a source that is not active and
  // enabled this logs a warning and plays nothing.
  void play();
  void stop();   // also silences the one-shots
  void pause();
  void unPause();
  // Plays `oneShot` once over whatever this source plays; several overlap.
  void playOneShot(const ClipPtr& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  float time() const;  // seconds into `clip`

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class ContextAudio;
  // Fields, and unless !positioned the position, into the service.
  void push(bool positioned = true);

  ContextAudio* audio_ = nullptr;
  EmitterId emitter_ = 0;
  EmitterSettings* settings_ = nullptr;  // the emitter's, while it exists
};

}  // namespace bh::audio
