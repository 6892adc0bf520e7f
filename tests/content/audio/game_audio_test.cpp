// A client's audio from start-up to the file: the game's sounds are made,
// found by path, played by a source and heard in the captured output.
#include "content/audio/game_audio.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "content/audio/sound_bank.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/context_audio.h"
#include "platform/audio/wav.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"

namespace bh::content {
namespace {

TEST(GameAudio, CapturedOutputHoldsTheShotThatWasPlayed) {
  const auto file = std::filesystem::path(::testing::TempDir()) / "bh_game_audio_capture.wav";
  {
    // The inner block destroys the context before the file is read back, so the checks below
    // depend only on what reached the disk.
    engine::GameContext ctx("capture");
    engine::CapturedLog log(ctx.log());
    GameAudioOptions options;
    options.captureFile = file;
    options.threads = 2;
    ASSERT_EQ(startGameAudio(ctx, options), audio::DeviceKind::Loopback);
    EXPECT_TRUE(log.containsPart("made " + std::to_string(gameSoundPaths().size()) + " sounds in"));

    audio::AudioSource& gun = ctx.createObject("Gun").addComponent<audio::AudioSource>();
    gun.outputAudioMixerGroup = audio::mixerGroup(ctx, "Effects");
    // Capture is already running, so this wait becomes part of the file: 0.2 s of silence plus the
    // 0.8 s after the shot give the 1.0 s length checked below.
    ctx.advance(0.2f);  // silence first
    gun.playOneShot(audio::loadClip(ctx, sound::kShotRifle));
    ctx.advance(0.8f);
    audio::audioService(ctx).stopCapture();
  }
  std::string error;
  audio::ClipPtr heard = audio::loadWav(file, &error);
  ASSERT_TRUE(heard) << error;
  ASSERT_NEAR(heard->length(), 1.0f, 0.02f);
  // Peak of the first channel between two times in seconds. Times become sample indices at 44100
  // per second, so 0.1 s is about index 4410.
  auto level = [&](float from, float to) {
    float p = 0;
    for (std::size_t i = std::size_t(from * 44100); i < std::size_t(to * 44100); ++i)
      p = std::max(p, std::fabs(heard->sample(i, 0)));
    return p;
  };
  // Silence has to be exactly zero. The window stops at 0.18 s, leaving 20 ms of slack before the
  // shot at 0.2 s.
  EXPECT_EQ(level(0.0f, 0.18f), 0.0f);
  EXPECT_GT(level(0.2f, 0.3f), 0.3f);
  std::filesystem::remove(file);
}

TEST(GameAudio, WithoutASoundCardTheGameStillGetsItsSounds) {
  engine::GameContext ctx("no-card");
  GameAudioOptions options;
  options.device = audio::DeviceKind::Null;
  options.threads = 2;
  const audio::DeviceKind kind = startGameAudio(ctx, options);
  EXPECT_EQ(kind, audio::DeviceKind::Null);
  audio::AudioSource& music = ctx.createObject("Music").addComponent<audio::AudioSource>();
  music.clip = audio::loadClip(ctx, sound::kMusicMenu);
  ASSERT_TRUE(music.clip);
  music.loop = true;
  music.play();
  // With loop set, passing the clip's end must not stop the source, even on the null device.
  ctx.advance(30.0f, 0.1f);  // longer than the loop
  EXPECT_TRUE(music.isPlaying());
}

}  // namespace
}  // namespace bh::content
