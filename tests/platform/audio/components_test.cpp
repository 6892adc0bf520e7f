// AudioSource and AudioListener on scene objects, driven by real frames.
#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/context_audio.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "tests/platform/audio/signal.h"

namespace bh::audio {
namespace {

using engine::GameContext;
using test::rms;

// Members are initialised in the order written, and the references bind to objects made inside
// ctx, so ctx has to stay first. It is then also destroyed last.
struct Scene {
  GameContext ctx{"audio-test"};
  engine::GameObject& camera = ctx.createObject("Camera");
  AudioListener& listener = camera.addComponent<AudioListener>();
  engine::GameObject& speaker = ctx.createObject("Speaker");
  AudioSource& source = speaker.addComponent<AudioSource>();
};

TEST(AudioSourceComponent, PlaysForItsLengthInRealTimeEvenWhenGameTimeStops) {
  Scene s;
  s.source.clip = test::stereoTone(0.5f, 1.0f);
  s.ctx.clock().timeScale = 0.0f;  // a paused game still hears its interface
  s.source.play();
  EXPECT_TRUE(s.source.isPlaying());
  s.ctx.advance(0.5f);
  EXPECT_TRUE(s.source.isPlaying());
  EXPECT_NEAR(s.source.time(), 0.5f, 0.02f);
  // 0.5 + 0.6 = 1.1 s, just past the end of the 1.0 s clip.
  s.ctx.advance(0.6f);
  EXPECT_FALSE(s.source.isPlaying());
}

TEST(AudioSourceComponent, PlayOnAwakeDisableAndDestroy) {
  GameContext ctx;
  engine::GameObject& o = ctx.createObject("Robot");
  // The object is inactive while the fields are filled in, so that activating it below is what
  // starts playOnAwake with the clip and loop flag already set.
  o.setActive(false);
  AudioSource& motor = o.addComponent<AudioSource>();
  motor.clip = test::stereoTone(0.3f, 0.5f);
  motor.loop = true;
  motor.playOnAwake = true;
  EXPECT_FALSE(motor.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(motor.isPlaying());
  // Four times the 0.5 s clip, so a source that did not loop would have ended.
  ctx.advance(2.0f);
  EXPECT_TRUE(motor.isPlaying());  // looping
  o.setActive(false);
  EXPECT_FALSE(motor.isPlaying());  // a disabled source falls silent

  // Attached only now, so the warning found below comes from the play() call on the disabled
  // source.
  engine::CapturedLog log(ctx.log());
  motor.play();
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Can not play a disabled audio source"));
  EXPECT_FALSE(motor.isPlaying());

  o.setActive(true);
  // The 0.2 s one-shot has just begun when its object is destroyed, which makes this a teardown
  // with a voice still sounding.
  motor.playOneShot(test::stereoTone(0.3f, 0.2f));
  engine::destroy(o);
  ctx.step();
  EXPECT_EQ(ctx.objectCount(), 0u);
}

TEST(AudioSourceComponent, OneShotsOverlapOnTheSameSource) {
  Scene s;
  const ClipPtr shot = test::stereoTone(0.5f, 0.3f);
  s.source.playOneShot(shot);
  s.ctx.advance(0.1f);
  s.source.playOneShot(shot);
  s.ctx.advance(0.1f);
  EXPECT_TRUE(s.source.isPlaying());
  // The shots run from 0 to 0.3 s and from 0.1 to 0.4 s; this brings the clock to 0.45 s, past
  // both.
  s.ctx.advance(0.25f);
  EXPECT_FALSE(s.source.isPlaying());
}

class LoopbackScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned kind is compared with the requested one, so a device that does not open as
    // loopback stops the test here.
    ASSERT_EQ(openAudioDevice(s.ctx, DeviceKind::Loopback), DeviceKind::Loopback);
    // Rendering is done by hand below; frames render too, so keep them short.
  }
  std::vector<float> listen() {
    s.ctx.step();  // moves sources and listener with their objects
    auto& audio = audioService(s.ctx);
    // This block is thrown away: gain and position changes fade in over a short stretch, which
    // would blur the levels measured in the next one.
    audio.render(2048);
    return audio.render(4410);
  }
  Scene s;
};

TEST_F(LoopbackScene, ListenerFollowsItsObjectsPose) {
  s.source.clip = test::monoTone(0.5f, 1.0f);
  s.source.loop = true;
  s.source.spatialBlend = 1.0f;
  // Both objects sit at x = 10, so the levels match only if the listener has moved with the
  // camera; heard from the origin, the speaker would be off to the right.
  s.speaker.transform().setPosition({10, 0, 5});
  s.camera.transform().setPosition({10, 0, 0});  // speaker straight ahead
  s.source.play();

  auto out = listen();
  EXPECT_NEAR(rms(out, 0), rms(out, 1), 0.02 * rms(out, 0));

  s.camera.transform().setEulerAngles({0, 90, 0});  // now facing +x: the speaker is on the left
  out = listen();
  EXPECT_GT(rms(out, 0), 4 * rms(out, 1));

  // Facing -x, the speaker at +z from the camera is on the right.
  s.camera.transform().setEulerAngles({0, -90, 0});
  out = listen();
  EXPECT_GT(rms(out, 1), 4 * rms(out, 0));
}

TEST_F(LoopbackScene, MixerGroupsRouteSourcesToTheirVolume) {
  AudioSource& music = s.speaker.addComponent<AudioSource>();
  music.clip = test::stereoTone(0.4f, 1.0f);
  music.loop = true;
  music.outputAudioMixerGroup = mixerGroup(s.ctx, "Music");
  s.source.clip = test::stereoTone(0.2f, 1.0f, 882.0f);
  s.source.loop = true;
  s.source.outputAudioMixerGroup = mixerGroup(s.ctx, "Effects");
  music.play();
  s.source.play();

  const double both = rms(listen(), 0);
  mixerGroup(s.ctx, "Music")->setFloat("Volume", -80.0f);
  const double effectsOnly = rms(listen(), 0);
  // A sine's RMS is its amplitude over the square root of 2, here 0.2 / 1.414 = 0.141.
  EXPECT_NEAR(effectsOnly, 0.2 / std::sqrt(2.0), 0.003);
  // Tones of different pitch add in power: sqrt(0.4² + 0.2²) = 0.447, about 2.2 times the 0.2 tone
  // alone, so 1.8 leaves some room.
  EXPECT_GT(both, effectsOnly * 1.8);
  // Effects still has its own volume untouched, so the silence can only come through Master.
  mixerGroup(s.ctx, "Master")->setFloat("Volume", -80.0f);
  EXPECT_EQ(test::peak(listen()), 0.0f);
}

TEST(ContextAudio, EachContextHasItsOwnAudio) {
  GameContext a("a"), b("b");
  EXPECT_NE(&audioService(a), &audioService(b));
  audioService(a).clips().add("Sounds/Only", test::stereoTone(0.1f, 0.1f));
  EXPECT_TRUE(loadClip(a, "Sounds/Only"));
  engine::CapturedLog log(b.log());
  // The clip was added to a alone, so b returns null and names the path in its own log.
  EXPECT_EQ(loadClip(b, "Sounds/Only"), nullptr);
  EXPECT_TRUE(log.containsPart("Sounds/Only"));
  mixerGroup(a, "Master")->setFloat("Volume", -80.0f);
  EXPECT_EQ(mixerGroup(b, "Master")->volumeDecibels(), 0.0f);
}

}  // namespace
}  // namespace bh::audio
