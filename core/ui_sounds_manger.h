#pragma once
// The interface's button-press sound, played by every button that carries
// the press behaviour; published as `current`.
#include "platform/audio/clip.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::audio {
class AudioSource;
}

namespace bh {

class UISoundsManger : public engine::Component {
 public:
  struct Shared {
    engine::Ref<UISoundsManger> current;
  };
  static Shared& shared(engine::GameContext& context);
  static UISoundsManger* current(engine::GameContext& context);

  audio::ClipPtr buttonPress;
  float buttonPressVolume = 1.f;
  audio::AudioSource* source = nullptr;  // found when first active

  // The press clip once, on top of whatever plays.
  void PlayButtonPress();

  void onStart() override;
  void onDestroy() override;
};

// Plays its object's sound source; bound to screen or animation events.
class AudioPlayer : public engine::Component {
 public:
  audio::AudioSource* source = nullptr;  // found when first active
  void PlayAudioClip();
  void onStart() override;
};

}  // namespace bh
