// Without any sound library, sources still keep play state and time so the
// game behaves the same on servers and in logic tests.
#include <gtest/gtest.h>

#include "platform/audio/audio_service.h"
#include "tests/platform/audio/signal.h"

namespace bh::audio {
namespace {

TEST(NullDevice, PlayRunsForTheClipsLengthScaledByPitch) {
  AudioService audio;
  ASSERT_EQ(audio.deviceKind(), DeviceKind::Null);
  EmitterId e = audio.createEmitter();
  audio.settings(e).clip = test::stereoTone(0.5f, 1.0f);
  audio.play(e);
  audio.update(0.25f);
  EXPECT_TRUE(audio.isPlaying(e));
  EXPECT_NEAR(audio.time(e), 0.25f, 1e-5f);
  // 0.25 + 0.8 = 1.05 s, just past the end of the 1 s clip.
  audio.update(0.8f);
  EXPECT_FALSE(audio.isPlaying(e));

  audio.settings(e).pitch = 2.0f;
  audio.play(e);
  // Pitch 2 uses up the clip twice as fast, so 1 s lasts 0.5 s. After 0.45 s the place is 0.9 s;
  // another 0.1 s would take it to 1.1 s.
  audio.update(0.45f);
  EXPECT_TRUE(audio.isPlaying(e));
  audio.update(0.1f);
  EXPECT_FALSE(audio.isPlaying(e));
}

TEST(NullDevice, LoopWrapsItsTimeAndStopEndsIt) {
  AudioService audio;
  EmitterId e = audio.createEmitter();
  audio.settings(e).clip = test::stereoTone(0.5f, 1.0f);
  audio.settings(e).loop = true;
  audio.play(e);
  for (int i = 0; i < 150; ++i) audio.update(0.01f);
  EXPECT_TRUE(audio.isPlaying(e));
  // 150 steps of 0.01 s make 1.5 s, which wraps once to 0.5 s. The tolerance is wider than
  // elsewhere because rounding adds up over the steps.
  EXPECT_NEAR(audio.time(e), 0.5f, 1e-3f);
  audio.stop(e);
  EXPECT_FALSE(audio.isPlaying(e));
  EXPECT_EQ(audio.time(e), 0.0f);
}

TEST(NullDevice, PauseKeepsThePlaceForUnPause) {
  AudioService audio;
  EmitterId e = audio.createEmitter();
  audio.settings(e).clip = test::stereoTone(0.5f, 1.0f);
  audio.play(e);
  audio.update(0.3f);
  audio.pause(e);
  // Far longer than the clip: time that passes during a pause must not count.
  audio.update(5.0f);
  EXPECT_FALSE(audio.isPlaying(e));
  EXPECT_NEAR(audio.time(e), 0.3f, 1e-5f);
  audio.unPause(e);
  EXPECT_TRUE(audio.isPlaying(e));
  // Playback resumes from 0.3 s, so this reaches 0.9 s and the next update 1.1 s, past the end.
  audio.update(0.6f);
  EXPECT_TRUE(audio.isPlaying(e));
  audio.update(0.2f);
  EXPECT_FALSE(audio.isPlaying(e));
}

TEST(NullDevice, OneShotsOverlapAreCappedAndRetire) {
  AudioService audio;
  EmitterId e = audio.createEmitter();
  const ClipPtr shot = test::stereoTone(0.5f, 0.5f);
  for (int i = 0; i < 3; ++i) {
    audio.playOneShot(e, shot);
    audio.update(0.1f);
  }
  // The shots started at 0, 0.1 and 0.2 s and the clock stands at 0.3 s, so all of the 0.5 s clips
  // are still sounding.
  EXPECT_EQ(audio.activeOneShots(e), 3u);
  // play() was never called here: one-shots alone make an emitter count as playing.
  EXPECT_TRUE(audio.isPlaying(e));
  audio.update(0.25f);  // t = 0.55: the first has run its 0.5 s
  EXPECT_EQ(audio.activeOneShots(e), 2u);
  audio.update(0.2f);   // t = 0.75: all three are done
  EXPECT_EQ(audio.activeOneShots(e), 0u);
  EXPECT_FALSE(audio.isPlaying(e));

  // Rapid fire never piles up more voices than the cap.
  for (int i = 0; i < 40; ++i) audio.playOneShot(e, shot);
  // No update runs between the 40 calls, so none of the shots can retire and the cap alone limits
  // the count.
  EXPECT_EQ(audio.activeOneShots(e), AudioService::kMaxOneShotsPerEmitter);
}

TEST(NullDevice, EmitterWithoutAClipDoesNothing) {
  AudioService audio;
  EmitterId e = audio.createEmitter();
  audio.play(e);
  audio.playOneShot(e, nullptr);
  audio.update(0.1f);
  EXPECT_FALSE(audio.isPlaying(e));
  audio.destroyEmitter(e);
  EXPECT_FALSE(audio.exists(e));
  audio.play(e);  // a destroyed emitter is ignored, not a crash
  EXPECT_FALSE(audio.isPlaying(e));
}

TEST(AudioService, LoadClipLogsAnUnknownPath) {
  std::vector<std::string> lines;
  AudioService audio([&](LogSeverity, std::string_view text) { lines.emplace_back(text); });
  audio.clips().add("Sounds/Beep", test::stereoTone(0.1f, 0.1f));
  EXPECT_TRUE(audio.loadClip("Sounds/Beep"));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(audio.loadClip("Sounds/Missing"), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  // The line has to name the path that failed, or the log would not tell which clip is missing.
  EXPECT_NE(lines[0].find("Sounds/Missing"), std::string::npos);
}

TEST(AudioService, CaptureNeedsTheLoopbackDevice) {
  AudioService audio;
  std::string error;
  // No device was opened, so the service still has its null device. The refusal must come with a
  // reason that mentions the device capture needs.
  EXPECT_FALSE(audio.startCapture(std::filesystem::path(::testing::TempDir()) / "never.wav", &error));
  EXPECT_NE(error.find("loopback"), std::string::npos);
}

}  // namespace
}  // namespace bh::audio
