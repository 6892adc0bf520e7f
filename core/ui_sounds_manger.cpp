/*
 * Keeps the most recently started UISoundsManger in state held by the context, and plays sound
 * through an audio source that onStart looks up only when none was set.
 */
#include "core/ui_sounds_manger.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"

namespace bh {

UISoundsManger::Shared& UISoundsManger::shared(engine::GameContext& context) { return context.state<Shared>(); }

UISoundsManger* UISoundsManger::current(engine::GameContext& context) { return shared(context).current.get(); }

void UISoundsManger::onStart() {
  if (!source) source = getComponent<audio::AudioSource>();
  shared(context()).current = engine::makeRef(this);
}

void UISoundsManger::onDestroy() {
  Shared& s = shared(context());
  // Another instance may have taken over as current since; clearing only our own entry keeps that
  // one reachable.
  if (s.current.get() == this) s.current.reset();
}

void UISoundsManger::PlayButtonPress() {
  if (!source || !buttonPress) return;
  source->volume = buttonPressVolume;
  source->playOneShot(buttonPress);
}

void AudioPlayer::onStart() {
  if (!source) source = getComponent<audio::AudioSource>();
}

void AudioPlayer::PlayAudioClip() {
  if (source) source->play();
}

}  // namespace bh
