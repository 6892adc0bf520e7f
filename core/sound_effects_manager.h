#pragma once
// One-shot sounds of match events: the round ended, a purchase, a purchase
// refused for too few points, a step of the game-over counters. One per scene that has it, published as
// `current`; the sounds play on the sound source of its own object.
#include "platform/audio/clip.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::audio {
class AudioSource;
}

namespace bh {

class SoundEffectsManager : public engine::Component {
 public:
  struct Shared {
    engine::Ref<SoundEffectsManager> current;
  };
  static Shared& shared(engine::GameContext& context);
  static SoundEffectsManager* current(engine::GameContext& context);

  audio::ClipPtr roundEnded, purchase, refused, countSound;
  float roundEndedVolume = 1.f, purchaseVolume = 1.f, refusedVolume = 1.f, countVolume = 1.f;
  audio::AudioSource* source = nullptr;  // found on creation

  // Each sets the source's volume to its clip's and plays the clip once on
  // top of whatever plays; a missing clip or source plays nothing.
  void PlayRoundEnded();
  void PlayPurchaseSound();
  void PlayRefusedSound();
  void PlayCountSound();

  void onCreate() override;
  void onDestroy() override;

 private:
  void playOnce(const audio::ClipPtr& clip, float volume);
};

}  // namespace bh
