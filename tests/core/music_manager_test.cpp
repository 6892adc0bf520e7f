// The run's music follows the loaded scene: the menu's, the lobby's or the
// matches' tracks at their volume; several tracks never repeat the one just
// heard; an empty list is silence.
#include <gtest/gtest.h>

#include <cmath>

#include "core/music_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/engine/context.h"
#include "platform/engine/scene.h"

namespace bh {
namespace {

audio::ClipPtr track(const char* name, float seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * 8000));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
  return audio::makeClip(name, std::move(s), 1, 8000);
}

class MusicTest : public ::testing::Test {
 protected:
  MusicTest() {
    context.log().setEcho(false);
    for (int i = 0; i < 4; ++i) context.scenes().setBuilder(i, [](engine::GameContext&) {});
    context.scenes().loadScene(engine::kSceneMenu);
    context.step(1);
    engine::GameObject& o = context.createObject("MusicManager");
    source = &o.addComponent<audio::AudioSource>();
    music = &o.addComponent<MusicManager>();
    music->menuMusic = {menu};
    music->lobbyMusic = {lobby};
    music->gameMusic = {gameA, gameB, gameC};
    music->lobbyVolume = 0.6f;
    music->gameVolume = 0.4f;
  }
  void load(int index) {
    context.scenes().loadScene(index);
    context.step(2);
  }

  engine::GameContext context{"music"};
  audio::ClipPtr menu = track("menu", 2.f), lobby = track("lobby", 2.f);
  audio::ClipPtr gameA = track("a", 0.5f), gameB = track("b", 0.5f), gameC = track("c", 0.5f);
  audio::AudioSource* source = nullptr;
  MusicManager* music = nullptr;
};

TEST_F(MusicTest, EachKindOfSceneHasItsTracksAndVolume) {
  context.step(1);
  EXPECT_EQ(source->clip, menu);
  EXPECT_TRUE(source->isPlaying());
  load(engine::kSceneLobby);
  EXPECT_EQ(source->clip, lobby);
  EXPECT_FLOAT_EQ(source->volume, 0.6f);
  EXPECT_TRUE(source->isPlaying());
  load(2);
  EXPECT_TRUE(source->clip == gameA || source->clip == gameB || source->clip == gameC);
  EXPECT_FLOAT_EQ(source->volume, 0.4f);
  load(engine::kSceneMenu);
  EXPECT_EQ(source->clip, menu);
  EXPECT_FLOAT_EQ(source->volume, 1.f);
  ASSERT_EQ(context.scenes().find("MusicManager"), &music->gameObject()) << "it outlives the scene loads";
}

TEST_F(MusicTest, ATrackThatEndsIsFollowedByAnotherOne) {
  context.step(1);
  load(2);
  // Frame by frame over many tracks: every new pick differs from the last.
  // A track's end is seen the frame after: at most one silent frame.
  std::vector<audio::ClipPtr> picks{source->clip};
  int silentInARow = 0;
  for (int frame = 0; frame < 600; ++frame) {
    context.step(1);
    if (source->clip != picks.back()) picks.push_back(source->clip);
    silentInARow = source->isPlaying() ? 0 : silentInARow + 1;
    ASSERT_LE(silentInARow, 1) << "frame " << frame;
  }
  EXPECT_GE(picks.size(), 10u) << "0.5 s tracks over 10 s of frames";
  for (size_t i = 1; i < picks.size(); ++i) EXPECT_NE(picks[i], picks[i - 1]);
  // A single track simply repeats.
  load(engine::kSceneLobby);
  context.advance(2.1f);
  EXPECT_EQ(source->clip, lobby);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicTest, AnEmptyListIsSilence) {
  music->lobbyMusic.clear();
  context.step(1);
  load(engine::kSceneLobby);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clip, nullptr);
  context.advance(1.f);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace bh
