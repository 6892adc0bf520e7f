// The run's black fade: its speeds, a fade asked for while one runs, and
// that it outlives scene loads, fading in again on the menu, the lobby and
// the first map but not on the second map.
#include "core/black_fade.h"

#include <gtest/gtest.h>

#include "platform/engine/context.h"
#include "platform/ui/canvas_group.h"

namespace bh {
namespace {

class BlackFadeTest : public ::testing::Test {
 protected:
  BlackFadeTest() {
    context.log().setEcho(false);
    fade = &context.createObject("BlackFade").addComponent<BlackFade>();
  }
  // Frames (1/60 s) until the fade is no longer busy.
  int framesUntilDone(int max = 600) {
    int n = 0;
    while (fade->busy() && n < max) {
      context.step();
      ++n;
    }
    return n;
  }

  engine::GameContext context{"fade"};
  BlackFade* fade = nullptr;
};

TEST_F(BlackFadeTest, WakesBlackAndFadesOutAtTheStandardSpeed) {
  context.step();  // first active: current, FadeOut(0)
  ASSERT_EQ(BlackFade::current(context), fade);
  EXPECT_TRUE(fade->busy());
  EXPECT_TRUE(fade->canvas->activeSelf());
  // 2 alpha per second: half a second of frames.
  EXPECT_NEAR(framesUntilDone(), 30, 1);
  EXPECT_FLOAT_EQ(fade->alpha(), 0.f);
  EXPECT_FALSE(fade->canvas->activeSelf()) << "a clear screen needs no canvas";
}

TEST_F(BlackFadeTest, SpeedsAndTargets) {
  context.step();
  framesUntilDone();
  struct Case {
    const char* what;
    void (BlackFade::*fadeOp)(float);
    float speed;
    float endAlpha;
    int frames;
  };
  const Case cases[] = {
      {"FadeIn at 4 a second", &BlackFade::FadeIn, 4.f, 1.f, 15},
      {"FadeOut at 1 a second", &BlackFade::FadeOut, 1.f, 0.f, 60},
      {"FadeIn at the standard speed", &BlackFade::FadeIn, 0.f, 1.f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (fade->*c.fadeOp)(c.speed);
    EXPECT_NEAR(framesUntilDone(), c.frames, 1);
    EXPECT_FLOAT_EQ(fade->alpha(), c.endAlpha);
  }
  EXPECT_TRUE(fade->canvas->activeSelf()) << "a black screen stays black";

  fade->FadeTo(0.25f, 3.f);  // from 1 down to 0.25 at 3 a second: 0.25 s
  EXPECT_NEAR(framesUntilDone(), 15, 1);
  EXPECT_FLOAT_EQ(fade->alpha(), 0.25f);
  EXPECT_TRUE(fade->canvas->activeSelf()) << "a dimmed screen keeps its canvas";
}

TEST_F(BlackFadeTest, AFadeAskedForWhileOneRunsIsIgnored) {
  context.step();
  context.step(10);
  ASSERT_TRUE(fade->busy());
  const float before = fade->alpha();
  fade->FadeIn(0);
  fade->FadeTo(1.f, 10.f);
  context.step();
  EXPECT_LT(fade->alpha(), before) << "still fading out";
  framesUntilDone();
  EXPECT_FLOAT_EQ(fade->alpha(), 0.f);
}

TEST_F(BlackFadeTest, OutlivesSceneLoadsAndFadesInOnTheMenuLobbyAndFirstMapOnly) {
  context.step();
  framesUntilDone();
  for (int scene : {engine::kSceneMenu, engine::kSceneLobby, engine::kSceneTestLab, engine::kSceneYfelCorp}) {
    SCOPED_TRACE(scene);
    context.scenes().loadScene(scene);
    context.step();
    ASSERT_EQ(BlackFade::current(context), fade) << "kept across the load";
    if (scene == engine::kSceneYfelCorp) {
      EXPECT_FALSE(fade->busy()) << "the second map fades when its player is set up";
      EXPECT_FLOAT_EQ(fade->alpha(), 0.f);
    } else {
      EXPECT_TRUE(fade->busy());
      EXPECT_GT(fade->alpha(), 0.9f);
      framesUntilDone();
    }
  }
}

TEST_F(BlackFadeTest, ACopyMadeUnderASceneObjectMovesToTheRootAndIsKept) {
  engine::GameObject& holder = context.createObject("Screens");
  engine::GameObject& child = context.createObject("BlackFade", &holder.transform());
  BlackFade& second = child.addComponent<BlackFade>();
  EXPECT_EQ(child.transform().parent(), nullptr);
  context.scenes().loadScene(engine::kSceneMenu);
  context.step();
  EXPECT_FALSE(second.destroyed());
}

}  // namespace
}  // namespace bh
