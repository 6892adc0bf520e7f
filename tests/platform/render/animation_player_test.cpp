// Clip sampling, wrap modes, play / cross-fade / stop, speed and events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/animation_player.h"

namespace bh::render {
namespace {

using glm::vec3;

// Builds small clips in memory, runs them through key sampling, wrap-time mapping and the player,
// and compares the results with values worked out by hand. A player test adds its clips, starts
// one with play or crossFade, moves time on with advance, then reads state or takes a fresh
// sample. Advance is what moves clip times, fades and events, so the order of these calls decides
// every expected number. Each test makes its own player and clips, so nothing carries over between
// tests.
constexpr float kEps = 1e-4f;

// A clip moving "Gun" from x = 0 to x = 2 over one second.
AnimationClipPtr slide(const std::string& name, float to = 2.0f, WrapMode wrap = WrapMode::Once) {
  auto c = std::make_shared<AnimationClip>(name, wrap);
  c->addPositionKey("Gun", 0.0f, vec3(0.0f));
  c->addPositionKey("Gun", 1.0f, vec3(to, 0.0f, 0.0f));
  return c;
}

// Samples afresh on each call, so the answer reflects the latest advance. It is empty when no
// entry has the path, which is how the tests see that nothing animates the object.
std::optional<vec3> positionOf(const AnimationPlayer& p, const std::string& path) {
  std::vector<PathPose> pose;
  p.sample(pose);
  for (const auto& e : pose) {
    if (e.path == path) return e.position;
  }
  return std::nullopt;
}

TEST(AnimationClipTest, KeysInterpolateAndHoldOutsideTheirRange) {
  AnimationClip c("c");
  // Added out of order, and one key replaced.
  c.addPositionKey("", 2.0f, vec3(4, 0, 0));
  c.addPositionKey("", 0.0f, vec3(0, 0, 0));
  c.addPositionKey("", 1.0f, vec3(9, 9, 9));
  c.addPositionKey("", 1.0f, vec3(1, 0, 0));
  const auto& keys = c.track("").position;
  // Four adds at three different times: the second key at 1.0 takes the place of the first, so x =
  // 9 must not survive.
  ASSERT_EQ(keys.size(), 3u);
  struct Case {
    float time;
    float x;
  };
  // Times -1 and 3 lie outside the keys and hold the end values. At 1.5 the value is half way from
  // x = 1 to x = 4, so 2.5, which also needs the keys sorted by time.
  for (const Case& k : {Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{1.5f, 2.5f}, Case{3.0f, 4.0f}}) {
    EXPECT_NEAR(sampleKeys(keys, k.time).x, k.x, kEps) << k.time;
  }
  EXPECT_FLOAT_EQ(c.length(), 2.0f);
  // Until now the length came from the last key, at 2 seconds; an explicit length replaces it.
  c.setLength(3.5f);
  EXPECT_FLOAT_EQ(c.length(), 3.5f);
}

TEST(AnimationClipTest, RotationsTakeTheShortWayRound) {
  std::vector<Keyframe<glm::quat>> keys;
  keys.push_back({0.0f, glm::angleAxis(glm::radians(10.0f), vec3(0, 1, 0))});
  // -q is the same rotation; interpolating towards it must not swing the long way.
  keys.push_back({1.0f, -glm::angleAxis(glm::radians(30.0f), vec3(0, 1, 0))});
  // With the sign of the second key evened out, half way from 10 to 30 degrees is 20.
  const glm::quat mid = sampleKeys(keys, 0.5f);
  EXPECT_NEAR(glm::degrees(glm::angle(mid)), 20.0f, 0.01f);
}

TEST(AnimationClipTest, WrapModesMapPlaybackTimeIntoTheClip) {
  struct Case {
    WrapMode mode;
    float time;
    float expected;
  };
  // Every clip here is 2 seconds long. Loop at 2.5 leaves 2.5 - 2 = 0.5; PingPong at 2.5 has come
  // back 0.5 from the end, so 1.5, and at 4.5 is 0.5 into its second round trip of 4 seconds.
  const Case cases[] = {
      {WrapMode::Once, 2.5f, 2.0f},         {WrapMode::ClampForever, 7.0f, 2.0f}, {WrapMode::Loop, 2.5f, 0.5f},
      {WrapMode::Loop, 4.0f, 0.0f},         {WrapMode::PingPong, 2.5f, 1.5f},     {WrapMode::PingPong, 4.5f, 0.5f},
      {WrapMode::Once, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    AnimationClip clip("c", c.mode);
    // One scale key is enough to give the clip its length.
    clip.addScaleKey("", 2.0f, vec3(1));
    EXPECT_NEAR(clip.wrapTime(c.time), c.expected, kEps) << static_cast<int>(c.mode) << " at " << c.time;
  }
  EXPECT_EQ(AnimationClip("empty").wrapTime(3.0f), 0.0f);
}

TEST(AnimationPlayerTest, OnceClipEndsOnItsLastPoseAndStops) {
  AnimationPlayer p;
  p.addClip(slide("Equip"));
  EXPECT_FALSE(p.play("Missing"));
  ASSERT_TRUE(p.play("Equip"));
  p.advance(0.25f);
  EXPECT_NEAR(positionOf(p, "Gun")->x, 0.5f, kEps);
  EXPECT_TRUE(p.isPlaying("Equip"));
  p.advance(1.0f);  // past the end
  EXPECT_FALSE(p.isPlaying());
  ASSERT_TRUE(positionOf(p, "Gun"));  // this step still poses the last frame
  EXPECT_NEAR(positionOf(p, "Gun")->x, 2.0f, kEps);
  // The final pose lasts only for the step in which the clip ended; one more step drops it.
  p.advance(0.1f);
  EXPECT_FALSE(positionOf(p, "Gun"));  // nothing animates the gun any more
}

TEST(AnimationPlayerTest, PlayStopsOthersAndKeepsARunningClipGoing) {
  AnimationPlayer p;
  p.addClip(slide("Shoot"));
  p.addClip(slide("Reload", -2.0f));
  p.play("Reload");
  p.advance(0.5f);
  p.play("Shoot");
  EXPECT_FALSE(p.isPlaying("Reload"));
  EXPECT_EQ(p.state("Reload")->time, 0.0f);  // stopped clips rewind
  p.advance(0.5f);
  p.play("Shoot");  // already playing: carries on
  EXPECT_NEAR(p.state("Shoot")->time, 0.5f, kEps);
  // Stop, then play restarts (how each shot restarts the shot clip).
  p.stop();
  p.play("Shoot");
  EXPECT_EQ(p.state("Shoot")->time, 0.0f);
  EXPECT_NEAR(p.clipLength("Shoot"), 1.0f, kEps);
  EXPECT_EQ(p.clipLength("Missing"), 0.0f);
}

TEST(AnimationPlayerTest, CrossFadeBlendsThenStopsTheOldClip) {
  AnimationPlayer p;
  auto idle = std::make_shared<AnimationClip>("Idle", WrapMode::Loop);
  idle->addPositionKey("Gun", 0.0f, vec3(0.0f));
  idle->addPositionKey("Gun", 1.0f, vec3(0.0f));
  auto aim = std::make_shared<AnimationClip>("Aim", WrapMode::ClampForever);
  // Both clips hold still, Idle at x = 0 and Aim at x = 4, so the sampled x divided by 4 is the
  // weight of Aim.
  aim->addPositionKey("Gun", 0.0f, vec3(4.0f, 0, 0));
  aim->addPositionKey("Gun", 1.0f, vec3(4.0f, 0, 0));
  p.addClip(idle);
  p.addClip(aim);
  p.play("Idle");
  p.advance(0.1f);
  ASSERT_TRUE(p.crossFade("Aim", 0.4f));
  EXPECT_FALSE(p.crossFade("Missing", 0.4f));
  p.advance(0.1f);  // a quarter of the way: weights 0.25 and 0.75
  EXPECT_NEAR(positionOf(p, "Gun")->x, 1.0f, 1e-3f);
  p.advance(0.1f);
  EXPECT_NEAR(positionOf(p, "Gun")->x, 2.0f, 1e-3f);
  // The steps since the fade began now add up to its 0.4 seconds, so Idle is stopped and Aim has
  // full weight.
  p.advance(0.2f);
  EXPECT_FALSE(p.isPlaying("Idle"));
  EXPECT_TRUE(p.isPlaying("Aim"));
  EXPECT_NEAR(positionOf(p, "Gun")->x, 4.0f, 1e-3f);
  EXPECT_NEAR(p.state("Aim")->weight, 1.0f, kEps);
}

TEST(AnimationPlayerTest, CrossFadeFromNothingPosesAtOnce) {
  AnimationPlayer p;
  p.addClip(slide("Downed"));
  p.crossFade("Downed", 0.5f);
  p.advance(0.5f);
  EXPECT_NEAR(positionOf(p, "Gun")->x, 1.0f, kEps);
}

TEST(AnimationPlayerTest, SpeedScalesEveryClip) {
  AnimationPlayer p;
  p.addClip(slide("Reload"));
  p.addClip(slide("Equip"));
  // Set after the clips were added, the speed must reach them all, including Equip, which is never
  // played.
  p.setSpeed(1.44f);
  p.play("Reload");
  p.advance(0.5f);
  // 0.5 seconds at speed 1.44 is 0.72 seconds of clip time.
  EXPECT_NEAR(p.state("Reload")->time, 0.72f, kEps);
  EXPECT_FLOAT_EQ(p.state("Equip")->speed, 1.44f);
  // Done after length / speed seconds of game time.
  p.advance(1.0f / 1.44f - 0.5f + 1e-3f);
  EXPECT_FALSE(p.isPlaying("Reload"));
}

TEST(AnimationPlayerTest, EventsFireOncePerPassInOrder) {
  AnimationPlayer p;
  auto c = std::make_shared<AnimationClip>("Walk", WrapMode::Loop);
  // This key makes the clip one second long, which sets where the loop wraps.
  c->addScaleKey("", 1.0f, vec3(1));
  c->addEvent(0.0f, "start");
  c->addEvent(0.5f, "step");
  p.addClip(c);
  std::vector<std::string> heard;
  const auto listen = [&](const AnimationState&, const ClipEvent& e) { heard.push_back(e.name); };
  p.play("Walk");
  p.advance(0.6f, listen);
  p.advance(0.6f, listen);  // wraps: start again, then not yet the next step
  // Playback goes from 1.2 to 3.2 and passes the step at 1.5, the start at 2.0, the step at 2.5
  // and the start at 3.0.
  p.advance(2.0f, listen);  // two whole loops
  EXPECT_THAT(heard, ::testing::ElementsAre("start", "step", "start", "step", "start", "step", "start"));
}

}  // namespace
}  // namespace bh::render
