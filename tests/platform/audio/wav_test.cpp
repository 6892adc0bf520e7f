/*
 * Checks WAV reading and writing in two ways: clips saved to a temporary file and loaded back, and
 * byte images built in memory and decoded directly. The images reach formats the round trips don't
 * cover, and damaged files whose error text must name the cause. The last test covers the rules
 * for raw samples that clip creation enforces.
 */
#include "platform/audio/wav.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

namespace bh::audio {
namespace {

std::filesystem::path temp(const char* name) { return std::filesystem::path(::testing::TempDir()) / name; }

// A hand-built WAV image: RIFF header, a fmt chunk and a data chunk.
std::vector<std::uint8_t> wavImage(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                                   std::uint16_t bits, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> b;
  // Appends the low n bytes of v, least significant first, as WAV requires: put(16, 4) gives 10 00
  // 00 00 in hex.
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  put(36 + static_cast<std::uint32_t>(data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(format, 2);
  put(channels, 2);
  put(rate, 4);
  // Bytes per second, then bytes per frame: 16-bit mono at 8000 Hz gives 16000 and 2.
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  tag("data");
  put(static_cast<std::uint32_t>(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(Wav, SixteenBitStereoRoundTrip) {
  std::vector<float> samples;
  // Odd samples (right) are scaled by 0.9 and even ones (left) by -0.4, so swapped channels would
  // not pass.
  for (int i = 0; i < 1000; ++i) samples.push_back(std::sin(i * 0.05f) * (i % 2 ? 0.9f : -0.4f));
  samples.push_back(1.0f);
  samples.push_back(-1.0f);
  const ClipPtr clip = makeClip("round", samples, 2, 22050);
  std::string error;
  ASSERT_TRUE(saveWav(temp("bh_round16.wav"), *clip, WavSampleFormat::Int16, &error)) << error;
  const ClipPtr back = loadWav(temp("bh_round16.wav"), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->sampleRate(), 22050);
  ASSERT_EQ(back->samples().size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(back->samples()[i], samples[i], 1.0f / 32768 + 1e-7f) << i;  // +1.0 is stored as 32767
}

TEST(Wav, FloatMonoRoundTripIsExact) {
  std::vector<float> samples{0.0f, 0.123456f, -0.999f, 0.5f, -0.25f};
  const ClipPtr clip = makeClip("float", samples, 1, 48000);
  ASSERT_TRUE(saveWav(temp("bh_roundf.wav"), *clip, WavSampleFormat::Float32));
  const ClipPtr back = loadWav(temp("bh_roundf.wav"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channels(), 1);
  EXPECT_EQ(back->sampleRate(), 48000);
  // Exact equality is fair here because the samples are stored as the same 32-bit floats, with no
  // rounding step.
  EXPECT_EQ(std::vector<float>(back->samples().begin(), back->samples().end()), samples);
}

TEST(Wav, DecodesOtherSampleWidths) {
  // 8-bit is unsigned around 128; 24-bit is signed little-endian.
  const ClipPtr eight = decodeWav(wavImage(1, 1, 8000, 8, {128, 255, 0}), "8");
  ASSERT_TRUE(eight);
  // Decoding is (byte - 128) / 128, so 128 is silence, 255 gives 127/128 and 0 gives -1.
  EXPECT_NEAR(eight->samples()[0], 0.0f, 1e-6f);
  EXPECT_NEAR(eight->samples()[1], 127.0f / 128, 1e-6f);
  EXPECT_NEAR(eight->samples()[2], -1.0f, 1e-6f);

  const ClipPtr wide = decodeWav(wavImage(1, 1, 8000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), "24");
  ASSERT_TRUE(wide);
  // The bytes 00 00 40 form 0x400000 = 4194304, and divided by 8388608 that is 0.5. 0xC00000 has
  // its sign bit set and stands for -4194304, hence -0.5.
  EXPECT_NEAR(wide->samples()[0], 0.5f, 1e-6f);
  EXPECT_NEAR(wide->samples()[1], -0.5f, 1e-6f);
}

TEST(Wav, BadFilesGiveAReasonAndNoClip) {
  const std::vector<std::uint8_t> okData(8, 0);
  auto truncated = wavImage(1, 1, 8000, 16, okData);
  // The header still promises 8 data bytes, but 5 are left.
  truncated.resize(truncated.size() - 3);
  auto noData = wavImage(1, 1, 8000, 16, okData);
  // The data tag sits at offset 36, after the 12-byte RIFF header and the 24-byte fmt chunk.
  // Renaming it leaves an otherwise well-formed file.
  std::memcpy(noData.data() + 36, "junk", 4);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE"},
      {"text", std::vector<std::uint8_t>(64, 'x'), "not a RIFF/WAVE"},
      {"truncated", truncated, "truncated"},
      {"no data chunk", noData, "no data chunk"},
      {"three channels", wavImage(1, 3, 8000, 16, std::vector<std::uint8_t>(12, 0)), "channels"},
      {"compressed", wavImage(2, 1, 8000, 4, okData), "unsupported sample encoding"},
      {"odd bits", wavImage(1, 1, 8000, 12, okData), "bits per sample"},
      {"bad rate", wavImage(1, 1, 100, 16, okData), "sample rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(decodeWav(c.bytes, c.what, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(loadWav(temp("bh_no_such_file.wav"), &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(Clip, RejectsMalformedSampleData) {
  // Three samples cannot be split into whole stereo frames; the next two calls fail on the channel
  // count and the sample rate.
  EXPECT_THROW(makeClip("x", std::vector<float>(3), 2, 44100), std::invalid_argument);
  EXPECT_THROW(makeClip("x", std::vector<float>(4), 3, 44100), std::invalid_argument);
  EXPECT_THROW(makeClip("x", std::vector<float>(4), 1, 0), std::invalid_argument);
  const std::int16_t pcm[] = {16384, -32768};
  const ClipPtr clip = makeClip16("pcm", pcm, 1, 44100);
  // 16-bit values are divided by 32768: 16384 gives 0.5 and -32768 exactly -1.
  EXPECT_FLOAT_EQ(clip->samples()[0], 0.5f);
  EXPECT_FLOAT_EQ(clip->samples()[1], -1.0f);
  EXPECT_NEAR(clip->length(), 2.0f / 44100, 1e-9f);
}

}  // namespace
}  // namespace bh::audio
