/*
 * Exercises the decibel-to-gain conversion by itself, then mixer groups through their named
 * parameters. A value set on a group in decibels becomes a linear gain, and a group's effective
 * gain is the product of its own gain and those of its parents. The change listener is counted to
 * show which calls took effect.
 */
#include "platform/audio/mixer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace bh::audio {
namespace {

TEST(DecibelsToGain, MapsTheSettingsRangeAndSilencesAtMinusEighty) {
  struct Case {
    float db;
    float gain;
  };
  const Case cases[] = {
      {0.0f, 1.0f},          {-6.0f, 0.501187f},  {-20.0f, 0.1f},  {-50.0f, 0.00316228f},
      {20.0f, 10.0f},        {6.0f, 1.995262f},   {-79.9f, 1.0116e-4f},
      {-80.0f, 0.0f},        {-120.0f, 0.0f},     {35.0f, 10.0f},  // above +20 is clamped
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    // The tolerance is relative, 0.01 % of the expected gain. The added 1e-9 keeps it above zero
    // for the rows that expect 0. A NaN result would fail the comparison.
    EXPECT_NEAR(decibelsToGain(c.db), c.gain, c.gain * 1e-4f + 1e-9f);
  }
  EXPECT_EQ(decibelsToGain(-80.0f), 0.0f);  // exactly, not merely small
}

TEST(Mixer, GroupsAreMasterWithMusicAndEffectsBelowIt) {
  Mixer mixer;
  ASSERT_EQ(mixer.find("Master"), &mixer.master());
  ASSERT_EQ(mixer.find("Music"), &mixer.music());
  ASSERT_EQ(mixer.find("Effects"), &mixer.effects());
  EXPECT_EQ(mixer.find("Voice"), nullptr);
  EXPECT_EQ(mixer.music().parent(), &mixer.master());
  EXPECT_EQ(mixer.effects().parent(), &mixer.master());
  EXPECT_EQ(mixer.master().parent(), nullptr);
}

TEST(Mixer, VolumeParameterScalesThroughTheParentChain) {
  Mixer mixer;
  int changes = 0;
  mixer.setChangeListener([&] { ++changes; });
  EXPECT_TRUE(mixer.master().setFloat("Volume", -6.0f));
  EXPECT_TRUE(mixer.music().setFloat("Volume", -6.0f));
  // Gains multiply where decibels add: 0.501187 squared is about 0.2512, which is -12 dB. Effects
  // has the master's -6 dB alone.
  EXPECT_NEAR(mixer.music().effectiveGain(), 0.501187f * 0.501187f, 1e-5f);
  EXPECT_NEAR(mixer.effects().effectiveGain(), 0.501187f, 1e-5f);
  EXPECT_EQ(changes, 2);

  float value = 0;
  ASSERT_TRUE(mixer.music().getFloat("Volume", value));
  EXPECT_FLOAT_EQ(value, -6.0f);

  // Muting the master silences every group below it.
  mixer.master().setFloat("Volume", -80.0f);
  EXPECT_EQ(mixer.music().effectiveGain(), 0.0f);
  EXPECT_EQ(mixer.effects().effectiveGain(), 0.0f);
}

TEST(Mixer, UnknownParameterIsRefusedAndChangesNothing) {
  Mixer mixer;
  int changes = 0;
  mixer.setChangeListener([&] { ++changes; });
  EXPECT_FALSE(mixer.effects().setFloat("volume", -10.0f));  // names are case-sensitive
  EXPECT_FALSE(mixer.effects().setFloat("Pitch", 2.0f));
  float value = 123;
  EXPECT_FALSE(mixer.effects().getFloat("Pitch", value));
  // 123 is a marker: a refused read must leave the caller's variable as it was.
  EXPECT_EQ(value, 123);
  EXPECT_EQ(mixer.effects().volumeDecibels(), 0.0f);
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace bh::audio
