// Playback through OpenAL's loopback device: what the mixer, sources and
// positions do is checked in the rendered samples themselves.
#include <gtest/gtest.h>

#include "platform/audio/audio_service.h"
#include "tests/platform/audio/signal.h"

namespace bh::audio {
namespace {

using test::kRate;
using test::peak;
using test::rms;

// Each test gets a new service on a device that produces samples only when asked, so time in a
// test is the number of frames rendered. Output is interleaved stereo: out[2 * n] is the left
// sample of frame n.
class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(audio.openDevice(DeviceKind::Loopback), DeviceKind::Loopback);
  }
  // Lets gain changes settle (OpenAL fades them over a short block) and
  // returns the next `seconds` of output.
  std::vector<float> settledRender(float seconds = 0.1f) {
    audio.render(2048);
    return audio.render(static_cast<std::size_t>(seconds * kRate));
  }
  // Starts a looping tone on the given group. The settings are filled in before play(), and the
  // loop keeps the 1 s clip sounding however much a test renders.
  EmitterId toneEmitter(MixerGroup* group, float amplitude = 0.5f) {
    EmitterId e = audio.createEmitter();
    audio.settings(e).clip = test::stereoTone(amplitude, 1.0f);
    audio.settings(e).loop = true;
    audio.settings(e).output = group;
    audio.play(e);
    return e;
  }
  AudioService audio;
};

TEST_F(Loopback, GroupVolumeInDecibelsSetsTheRenderedLevel) {
  struct Case {
    const char* group;
    float masterDb;
    float groupDb;
    double expectedGain;
  };
  // expectedGain is 10^((masterDb + groupDb) / 20), since decibels add along the path to the
  // output: -6 and -6 make -12 dB, a gain of 0.251. The +6 case shows that gains above 1 are not
  // clamped.
  const Case cases[] = {
      {"Effects", 0, 0, 1.0},        {"Effects", 0, -6, 0.501187},  {"Music", -6, 0, 0.501187},
      {"Music", -6, -6, 0.251189},   {"Effects", 0, 6, 1.995262},   {"Master", -20, 0, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.masterDb) + "/" + std::to_string(c.groupDb));
    // A new service for each case, so no volume or sounding emitter carries over from the one
    // before.
    AudioService fresh;
    ASSERT_EQ(fresh.openDevice(DeviceKind::Loopback), DeviceKind::Loopback);
    MixerGroup* group = fresh.mixer().find(c.group);
    fresh.mixer().master().setFloat("Volume", c.masterDb);
    // For the "Master" case, group is the master itself, and setting groupDb would overwrite the
    // -20 dB just set with 0.
    if (group != &fresh.mixer().master()) group->setFloat("Volume", c.groupDb);
    EmitterId e = fresh.createEmitter();
    // The low amplitude leaves headroom for the +6 dB case: 0.25 * 1.995 = 0.499, well below full
    // scale.
    fresh.settings(e).clip = test::stereoTone(0.25f, 1.0f);
    fresh.settings(e).loop = true;
    fresh.settings(e).output = group;
    fresh.play(e);
    fresh.render(2048);
    const auto out = fresh.render(4410);
    // RMS of a sine times the gain: 0.25 / 1.414 = 0.177 at 0 dB, and 0.0177 at -20 dB.
    const double expected = 0.25 / std::sqrt(2.0) * c.expectedGain;
    EXPECT_NEAR(rms(out, 0), expected, expected * 0.01);
    EXPECT_NEAR(rms(out, 1), expected, expected * 0.01);
  }
}

TEST_F(Loopback, MinusEightyDecibelsRendersExactZeros) {
  toneEmitter(&audio.mixer().music());
  toneEmitter(&audio.mixer().effects());
  // One of the two tones alone gives 0.5 / 1.414 = 0.354, so 0.3 shows there is sound to silence,
  // however the two add up.
  ASSERT_GT(rms(settledRender(), 0), 0.3);

  for (MixerGroup* g : {&audio.mixer().music(), &audio.mixer().effects()}) g->setFloat("Volume", -80.0f);
  auto out = settledRender();
  // Converted plainly, -80 dB is a gain of 0.0001 and would leave a small signal, so the exact
  // zero requires this level to count as full silence.
  EXPECT_EQ(peak(out), 0.0f);

  // Back from silence, and then silence through the master alone.
  for (MixerGroup* g : {&audio.mixer().music(), &audio.mixer().effects()}) g->setFloat("Volume", 0.0f);
  // Both groups must be heard again first; otherwise the silence below could still be theirs and
  // not the master's.
  ASSERT_GT(rms(settledRender(), 0), 0.3);
  audio.mixer().master().setFloat("Volume", -80.0f);
  out = settledRender();
  EXPECT_EQ(peak(out), 0.0f);
}

TEST_F(Loopback, OneShotsOverlapAndAddUp) {
  EmitterId e = audio.createEmitter();
  // A constant level, unlike a tone, lets one sample be compared with an exact sum: 0.2 for one
  // shot, 0.2 + 0.2 = 0.4 for two.
  const ClipPtr level = test::stereoLevel(0.2f, 0.3f);
  audio.playOneShot(e, level);
  auto first = audio.render(kRate / 10);  // 0.1 s: one shot sounding
  audio.playOneShot(e, level);
  auto both = audio.render(kRate / 10);   // 0.1..0.2 s: both
  EXPECT_EQ(audio.activeOneShots(e), 2u);
  EXPECT_TRUE(audio.isPlaying(e));
  EXPECT_NEAR(first[2 * 2000], 0.2f, 1e-4f);
  EXPECT_NEAR(both[2 * 2000], 0.4f, 1e-4f);

  // The first ends at 0.3 s, the second at 0.4 s; afterwards all is quiet
  // and the finished voices are retired.
  audio.update(0.25f);
  // 0.2 s rendered and 0.25 s updated make 0.45 s, past both ends; on this device update() moves
  // playback on as well.
  EXPECT_FALSE(audio.isPlaying(e));
  EXPECT_EQ(audio.activeOneShots(e), 0u);
  EXPECT_EQ(peak(audio.render(1024)), 0.0f);
}

TEST_F(Loopback, OneShotVolumeScaleAndSourceVolumeMultiply) {
  EmitterId e = audio.createEmitter();
  audio.settings(e).volume = 0.5f;
  audio.playOneShot(e, test::stereoLevel(0.4f, 0.5f), 0.5f);
  auto out = audio.render(4096);
  // 0.4 (clip) * 0.5 (source) * 0.5 (shot) = 0.1, read at frame 3000, well after the start of the
  // voice.
  EXPECT_NEAR(out[2 * 3000], 0.1f, 1e-4f);
}

TEST_F(Loopback, LoopingClipKeepsSoundingAndAPlainOneEnds) {
  EmitterId looped = audio.createEmitter();
  audio.settings(looped).clip = test::stereoTone(0.3f, 0.05f);
  audio.settings(looped).loop = true;
  EmitterId once = audio.createEmitter();
  audio.settings(once).clip = test::stereoTone(0.3f, 0.05f);
  audio.play(looped);
  audio.play(once);
  audio.update(0.5f);  // ten times the clip's length
  EXPECT_TRUE(audio.isPlaying(looped));
  EXPECT_FALSE(audio.isPlaying(once));
  const auto out = audio.render(4410);
  // 0.3 / 1.414 = 0.212; the second tone, had it still been sounding, would have pushed the level
  // away from this.
  EXPECT_NEAR(rms(out, 0), 0.3 / std::sqrt(2.0), 0.003);  // only the loop sounds
}

TEST_F(Loopback, StopSilencesTheClipAndItsOneShots) {
  EmitterId e = toneEmitter(&audio.mixer().effects());
  audio.playOneShot(e, test::stereoLevel(0.2f, 2.0f));
  // The tone peaks at 0.5 by itself, so only the one-shot's extra 0.2 can take the peak above
  // that. Both are therefore sounding before the stop.
  ASSERT_GT(peak(audio.render(2048)), 0.5f);
  audio.stop(e);
  EXPECT_FALSE(audio.isPlaying(e));
  EXPECT_EQ(audio.activeOneShots(e), 0u);
  audio.render(512);  // the stop fades out within one short block
  EXPECT_EQ(peak(audio.render(4096)), 0.0f);
}

TEST_F(Loopback, PositionedSourcePansTowardsItsSide) {
  EmitterId e = audio.createEmitter();
  // Mono on purpose: OpenAL by default places mono sound in space and plays stereo clips
  // unpositioned.
  audio.settings(e).clip = test::monoTone(0.5f, 1.0f);
  audio.settings(e).loop = true;
  audio.settings(e).spatialBlend = 1.0f;
  audio.play(e);

  struct Case {
    glm::vec3 source;
    float listenerYaw;  // degrees about y; 180 faces -z
    bool louderRight;
  };
  const Case cases[] = {
      {{3, 0, 0}, 0, true},
      {{-3, 0, 0}, 0, false},
      {{3, 0, 0}, 180, false},  // turned around, +x is on the left
      {{0, 0, 3}, 90, false},   // facing +x, +z is on the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listenerYaw);
    audio.setListener({0, 0, 0}, glm::angleAxis(glm::radians(c.listenerYaw), glm::vec3(0, 1, 0)));
    audio.setPosition(e, c.source);
    const auto out = settledRender();
    const double left = rms(out, 0), right = rms(out, 1);
    // Two nearly silent channels could meet the 4 to 1 ratio by chance, so the tone has to be
    // audible first.
    ASSERT_GT(left + right, 0.05);
    if (c.louderRight)
      EXPECT_GT(right, 4 * left);
    else
      EXPECT_GT(left, 4 * right);
  }
}

TEST_F(Loopback, DistanceAttenuatesAPositionedSourceButNotAFlatOne) {
  EmitterId e = audio.createEmitter();
  audio.settings(e).clip = test::monoTone(0.5f, 1.0f);
  audio.settings(e).loop = true;
  audio.settings(e).spatialBlend = 1.0f;
  audio.settings(e).minDistance = 1.0f;
  audio.play(e);
  audio.setPosition(e, {0, 0, 2});
  // With minDistance 1 the gain is 1 / distance: 0.5 here and 0.125 at distance 8, which gives the
  // ratio of 0.25.
  const double near = rms(settledRender(), 0);
  audio.setPosition(e, {0, 0, 8});
  const double far = rms(settledRender(), 0);
  EXPECT_NEAR(far / near, 0.25, 0.01);  // inverse distance: 2 → 8 is a quarter

  // Changed while the emitter plays, so the blend has to reach a voice that is already sounding.
  // From here on, moving from 8 to 2 must leave the level alone.
  audio.settings(e).spatialBlend = 0.0f;
  const double flatFar = rms(settledRender(), 0);
  audio.setPosition(e, {0, 0, 2});
  EXPECT_NEAR(rms(settledRender(), 0), flatFar, flatFar * 0.01);
}

TEST_F(Loopback, CaptureWritesWhatTheDeviceRenders) {
  const auto path = std::filesystem::path(::testing::TempDir()) / "bh_capture_test.wav";
  // Capture starts before the tone, so the file's length covers every update below: 30 / 60 = 0.5
  // s.
  ASSERT_TRUE(audio.startCapture(path));
  toneEmitter(&audio.mixer().effects(), 0.5f);
  for (int i = 0; i < 30; ++i) audio.update(1.0f / 60);
  // Stopped before loading, so that the file is finished when it is read back.
  audio.stopCapture();

  std::string error;
  ClipPtr captured = loadWav(path, &error);
  ASSERT_TRUE(captured) << error;
  EXPECT_EQ(captured->channels(), 2);
  EXPECT_EQ(captured->sampleRate(), kRate);
  // The two frames of slack allow for rounding, as 1/60 s is not an exact float.
  EXPECT_NEAR(double(captured->frames()), 0.5 * kRate, 2.0);
  // The last 8820 samples are 4410 stereo frames, clear of the tone's start. An even count keeps
  // left and right in their places.
  std::vector<float> tail(captured->samples().end() - 8820, captured->samples().end());
  EXPECT_NEAR(rms(tail, 0), 0.5 / std::sqrt(2.0), 0.005);
  std::filesystem::remove(path);
}

TEST_F(Loopback, SwitchingDeviceKeepsALoopPlaying) {
  // The fixture's own service is already on the loopback device, so the switch needs a separate
  // one.
  AudioService service;  // starts on the null device
  EmitterId e = service.createEmitter();
  service.settings(e).clip = test::stereoTone(0.5f, 0.2f);
  service.settings(e).loop = true;
  service.play(e);
  // 0.3 s into a 0.2 s loop: the voice has wrapped once and is partway through its second pass
  // when the device changes.
  service.update(0.3f);
  ASSERT_EQ(service.openDevice(DeviceKind::Loopback), DeviceKind::Loopback);
  EXPECT_TRUE(service.isPlaying(e));
  service.render(1024);  // the resumed voice fades in over the first block
  EXPECT_NEAR(rms(service.render(4410), 0), 0.5 / std::sqrt(2.0), 0.005);
}

}  // namespace
}  // namespace bh::audio
