/*
 * Publishes the scene's sound player through the game context and plays match sounds on one audio
 * source, all through a single helper.
 */
#include "core/sound_effects_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"

namespace bh {

SoundEffectsManager::Shared& SoundEffectsManager::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

SoundEffectsManager* SoundEffectsManager::current(engine::GameContext& context) {
  return shared(context).current.get();
}

void SoundEffectsManager::onCreate() {
  // A source assigned before creation is kept.
  if (!source) source = getComponent<audio::AudioSource>();
  shared(context()).current = engine::makeRef(this);
}

void SoundEffectsManager::onDestroy() {
  Shared& s = shared(context());
  // A newer instance may have replaced this one; its registration must survive.
  if (s.current.get() == this) s.current.reset();
}

void SoundEffectsManager::PlayRoundEnded() { playOnce(roundEnded, roundEndedVolume); }
void SoundEffectsManager::PlayPurchaseSound() { playOnce(purchase, purchaseVolume); }
void SoundEffectsManager::PlayRefusedSound() { playOnce(refused, refusedVolume); }
void SoundEffectsManager::PlayCountSound() { playOnce(countSound, countVolume); }

void SoundEffectsManager::playOnce(const audio::ClipPtr& clip, float volume) {
  if (!source || !clip) return;
  // The sounds share this source, which still holds the volume of the last one played.
  source->volume = volume;
  source->playOneShot(clip);
}

}  // namespace bh
