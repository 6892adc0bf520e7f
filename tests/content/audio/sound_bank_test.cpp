/*
 * Checks the generated game sounds as raw samples: that the named ones exist, that levels are
 * audible without clipping, and that loops join and one-shots die away. Nearly all tests read one
 * shared bank, built on first use with seed 1 and four threads, and must leave it unchanged. Small
 * measuring helpers turn a clip into an RMS level, a list of steps or a verdict on its loop join.
 * The last test generates two more sets to show that the seed changes the samples and the thread
 * count does not.
 */
#include "content/audio/sound_bank.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace bh::content {
namespace {

// The bank is generated once for the whole file (about half a second).
const std::vector<GeneratedSound>& bank() {
  // A function-local static is built on the first call, so whichever test runs first pays for it.
  // The determinism test compares this bank with a single-threaded one of seed 1, so the seed here
  // must stay in step with that test.
  static const std::vector<GeneratedSound> sounds = generateGameSounds(1, 4);
  return sounds;
}

// Averages over the samples of all channels together. An empty clip would divide zero by zero, so
// callers check for samples first.
double rms(const audio::AudioClip& c) {
  double sum = 0;
  for (float v : c.samples()) sum += double(v) * v;
  return std::sqrt(sum / double(c.samples().size()));
}

// Sample-to-sample steps of one channel, including the step from the last
// sample back to the first when `wrap` (a loop plays on from its start).
std::vector<float> steps(const audio::AudioClip& c, int channel) {
  std::vector<float> out;
  for (std::size_t i = 1; i < c.frames(); ++i) out.push_back(std::fabs(c.sample(i, channel) - c.sample(i - 1, channel)));
  return out;
}
float percentile(std::vector<float> v, double p) {
  // The vector is taken by value because sorting reorders it. It must not be empty, or size() - 1
  // wraps around. The index rounds down: 44099 steps at 0.999 give 44053.9, so entry 44053 is
  // returned and 45 of the sorted values lie above it or equal it from there on.
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * double(v.size() - 1))];
}

// A loop joins without a click when the step from its end to its start is
// no bigger than the steps its own content makes 999 times in 1000, and it
// neither fades out before the join nor fades in after it.
::testing::AssertionResult joinsSeamlessly(const audio::AudioClip& c) {
  // At 44100 Hz the window is 882 frames. The clip must be at least that long, since the tail loop
  // counts back from the last frame and its unsigned index would wrap.
  const std::size_t n = c.frames(), window = c.sampleRate() / 50;  // 20 ms
  for (int ch = 0; ch < c.channels(); ++ch) {
    const float join = std::fabs(c.sample(0, ch) - c.sample(n - 1, ch));
    const float typical = percentile(steps(c, ch), 0.999);
    // The small constant leaves room for rounding when a clip's own steps are close to zero.
    if (join > typical + 1e-4f)
      return ::testing::AssertionFailure() << "channel " << ch << " jumps " << join << " at the join; 99.9% of steps are below " << typical;
    // A clip that fades to nothing has a tiny step at the join and passes the test above, so the
    // energy on both sides of the join is measured as well.
    double head = 0, tail = 0, all = 0;
    for (std::size_t i = 0; i < window; ++i) {
      head += double(c.sample(i, ch)) * c.sample(i, ch);
      tail += double(c.sample(n - 1 - i, ch)) * c.sample(n - 1 - i, ch);
    }
    for (std::size_t i = 0; i < n; ++i) all += double(c.sample(i, ch)) * c.sample(i, ch);
    const double level = std::sqrt(all / double(n));
    const double headLevel = std::sqrt(head / double(window)), tailLevel = std::sqrt(tail / double(window));
    // An eighth of the overall level is about 18 dB down, so ordinary changes in loudness pass and
    // only a real fade fails. Each channel is judged on its own.
    if (headLevel < level / 8 || tailLevel < level / 8)
      return ::testing::AssertionFailure() << "channel " << ch << " fades at the join: " << headLevel << " after, "
                                           << tailLevel << " before, " << level << " overall";
  }
  return ::testing::AssertionSuccess();
}

TEST(SoundBank, MakesEverySoundTheGameNames) {
  const auto paths = gameSoundPaths();
  ASSERT_EQ(bank().size(), paths.size());
  for (std::string_view required : {sound::kShotPistol, sound::kShotSmg, sound::kShotRifle, sound::kShotShotgun,
                                    sound::kReload, sound::kEmptyClick, sound::kEquip, sound::kMeleeSwing,
                                    sound::kRobotMotorLoop, sound::kRobotHit, sound::kSparksLoop, sound::kExplosion,
                                    sound::kPurchase, sound::kRefused, sound::kRoundEnded, sound::kCounterTick, sound::kButtonPress,
                                    sound::kFootstep, sound::kDoor, sound::kJumpPad, sound::kLevelUp,
                                    sound::kMusicMenu, sound::kMusicLobby, sound::kMusicMatch})
    EXPECT_NE(std::find(paths.begin(), paths.end(), required), paths.end()) << required;

  // Registers the bank and looks each sound up by path, which shows that the path list, the
  // library keys and the clips' own names agree.
  audio::ClipLibrary library;
  registerGameSounds(library, bank());
  for (std::string_view p : paths) {
    ASSERT_TRUE(library.find(p)) << p;
    EXPECT_EQ(library.find(p)->name(), p);
  }
}

TEST(SoundBank, EverySoundIsAudibleAndNeverClips) {
  for (const GeneratedSound& s : bank()) {
    SCOPED_TRACE(s.path);
    ASSERT_TRUE(s.clip);
    const auto samples = s.clip->samples();
    ASSERT_FALSE(samples.empty());
    // This has to be checked separately because the peak loop would miss a NaN: std::max keeps the
    // old peak when the comparison with NaN is false.
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); }));
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    // The peak alone would accept a single spike in an otherwise silent clip; the RMS level
    // requires sustained content.
    EXPECT_GT(rms(*s.clip), 0.02);
    EXPECT_EQ(s.clip->sampleRate(), 44100);
  }
}

TEST(SoundBank, MusicIsStereoAndWorldSoundsAreMonoForPlacingIn3D) {
  for (const GeneratedSound& s : bank()) {
    SCOPED_TRACE(s.path);
    const bool music = s.path.starts_with("Music/");
    if (music) {
      EXPECT_EQ(s.clip->channels(), 2);
      EXPECT_TRUE(s.loops);
      EXPECT_GT(s.clip->length(), 8.0f);  // a few bars, not a jingle
    }
    // Only the sounds listed here are required to be mono; other effects may have any channel
    // count as far as this test goes.
    for (std::string_view world : {sound::kShotPistol, sound::kRobotHit, sound::kRobotMotorLoop, sound::kDoor,
                                   sound::kJumpPad, sound::kExplosion, sound::kFootstep})
      if (s.path == world) {
        EXPECT_EQ(s.clip->channels(), 1);
      }
  }
}

TEST(SoundBank, LoopsJoinTheirStartWithoutAClick) {
  int loops = 0;
  for (const GeneratedSound& s : bank()) {
    if (!s.loops) continue;
    ++loops;
    EXPECT_TRUE(joinsSeamlessly(*s.clip)) << s.path;
  }
  // Without a minimum count the test would pass even if no sound were marked as a loop.
  EXPECT_GE(loops, 5);  // two effect loops and three music loops

  // The check itself: a tone cut mid-cycle, or one fading out, is caught.
  std::vector<float> cut(44100), fading(44100);
  // The first tone runs 440.25 cycles, so it ends near its 0.5 crest and jumps back to 0, while
  // its normal steps stay near 0.03. The second runs 440 whole cycles and joins smoothly, but its
  // last 20 ms have a level of about 0.004 against 0.2 overall, so only the fade check can catch
  // it.
  for (std::size_t i = 0; i < cut.size(); ++i) {
    cut[i] = 0.5f * std::sin(2 * 3.14159265f * 440.25f * float(i) / 44100);
    fading[i] = 0.5f * std::sin(2 * 3.14159265f * 440.0f * float(i) / 44100) * (1.0f - float(i) / 44100);
  }
  EXPECT_FALSE(joinsSeamlessly(*audio::makeClip("cut", cut, 1, 44100)));
  EXPECT_FALSE(joinsSeamlessly(*audio::makeClip("fading", fading, 1, 44100)));
}

TEST(SoundBank, OneShotsEndInSilence) {
  for (const GeneratedSound& s : bank()) {
    // Loops are left out because they must keep their level up to the last frame.
    if (s.loops) continue;
    SCOPED_TRACE(s.path);
    const std::size_t n = s.clip->frames();
    for (int ch = 0; ch < s.clip->channels(); ++ch) EXPECT_LT(std::fabs(s.clip->sample(n - 1, ch)), 1e-3f);
  }
}

TEST(SoundBank, ShotsHitHardFirstAndDieAway) {
  for (std::string_view path : {sound::kShotPistol, sound::kShotSmg, sound::kShotRifle, sound::kShotShotgun}) {
    SCOPED_TRACE(path);
    const auto it = std::find_if(bank().begin(), bank().end(), [&](const GeneratedSound& s) { return s.path == path; });
    ASSERT_NE(it, bank().end());
    const audio::AudioClip& c = *it->clip;
    // The strict comparison keeps the earliest of equally loud samples. At 44100 Hz the limit
    // below is frame 2205.
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < c.frames(); ++i)
      if (std::fabs(c.sample(i, 0)) > std::fabs(c.sample(loudest, 0))) loudest = i;
    EXPECT_LT(loudest, c.sampleRate() / 20u);  // the peak is in the first 50 ms
    double lastTenth = 0;
    // Multiplying before dividing keeps the integer start index exact to a frame: 1005 frames
    // start at 904.
    for (std::size_t i = c.frames() * 9 / 10; i < c.frames(); ++i) lastTenth = std::max<double>(lastTenth, std::fabs(c.sample(i, 0)));
    EXPECT_LT(lastTenth, 0.1 * std::fabs(c.sample(loudest, 0)));
  }
}

TEST(SoundBank, SameSeedSameSamplesWhateverTheThreads) {
  // Same seed as the shared bank but one thread instead of four, so any dependence on scheduling
  // shows up as a differing sample. The comparison is exact, with no tolerance.
  const auto serial = generateGameSounds(1, 1);
  const auto other = generateGameSounds(2, 1);
  ASSERT_EQ(serial.size(), bank().size());
  int differing = 0;
  for (std::size_t i = 0; i < serial.size(); ++i) {
    SCOPED_TRACE(serial[i].path);
    ASSERT_EQ(serial[i].path, bank()[i].path);
    const auto a = serial[i].clip->samples(), b = bank()[i].clip->samples();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
    const auto c = other[i].clip->samples();
    // The size test comes first because std::equal with three iterators would read past the end of
    // a shorter clip.
    if (c.size() != a.size() || !std::equal(a.begin(), a.end(), c.begin())) ++differing;
  }
  EXPECT_GT(differing, 10);  // the seed matters (pure tones may not change)
}

}  // namespace
}  // namespace bh::content
