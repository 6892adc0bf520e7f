// The match-event sounds play once, at their own volume, on the manager's source.
#include <gtest/gtest.h>

#include <cmath>

#include "core/sound_effects_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/engine/context.h"

namespace bh {
namespace {

// The clip is mono at 22050 Hz, so its length in samples sets how long it plays: tone(0.5f) holds
// 11025 samples, and a fraction of a sample is cut off.
audio::ClipPtr tone(float seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(static_cast<float>(i) * 0.1f);
  return audio::makeClip("tone", std::move(s), 1, 22050);
}

TEST(SoundEffectsManagerTest, EachSoundPlaysOnceAtItsVolume) {
  engine::GameContext context("sfx");
  context.log().setEcho(false);
  engine::GameObject& o = context.createObject("Sounds");
  auto& source = o.addComponent<audio::AudioSource>();
  auto& sounds = o.addComponent<SoundEffectsManager>();
  EXPECT_EQ(SoundEffectsManager::current(context), &sounds);
  sounds.roundEnded = tone(0.5f);
  sounds.purchase = tone(0.2f);
  sounds.roundEndedVolume = 0.7f;
  sounds.purchaseVolume = 0.4f;

  sounds.PlayCountSound();  // no clip: nothing
  EXPECT_FALSE(source.isPlaying());
  sounds.PlayRoundEnded();
  EXPECT_FLOAT_EQ(source.volume, 0.7f);
  // A tenth of a second falls inside the 0.5 s clip, so the source must still be playing here.
  context.advance(0.1f);
  EXPECT_TRUE(source.isPlaying());
  sounds.PlayPurchaseSound();
  EXPECT_FLOAT_EQ(source.volume, 0.4f);
  // 0.6 s outlasts both the 0.2 s purchase clip and the 0.4 s left of the round-ended clip, so a
  // source still playing now could only be repeating one.
  context.advance(0.6f);
  EXPECT_FALSE(source.isPlaying()) << "each plays once, not in a loop";
}

}  // namespace
}  // namespace bh
