// The lifecycle's helpers: an early start for handlers that run before the
// first frame, and partners found by tag, also when they come later.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/partners.h"
#include "recorder.h"

namespace bh::engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

TEST(Lifecycle, StartNowRunsTheStartOnceAndTheQueuedOneIsSkipped) {
  Journal j;
  GameContext ctx;
  GameObject& go = ctx.createObject("A");
  auto& a = go.addComponent<Recorder>(j, "a");
  j.clear();
  a.startNow();  // a remote call before the first frame
  a.startNow();
  EXPECT_TRUE(a.started());
  ctx.frame(0.f);
  EXPECT_THAT(j, ElementsAre("a.onStart", "a.onUpdate", "a.onLateUpdate"));
}

TEST(Lifecycle, StartNowDoesNothingBeforeCreationOrOnceDestroyed) {
  Journal j;
  GameContext ctx;
  GameObject& sleeping = ctx.createObject("Sleeping");
  sleeping.setActive(false);
  auto& s = sleeping.addComponent<Recorder>(j, "s");
  s.startNow();  // not created yet: its object never was active
  EXPECT_FALSE(s.started());

  GameObject& dying = ctx.createObject("Dying");
  auto& d = dying.addComponent<Recorder>(j, "d");
  destroy(dying);
  d.startNow();
  EXPECT_FALSE(d.started());
  EXPECT_THAT(j, ElementsAre("d.onCreate", "d.onEnable"));
}

struct Score : Component {
  int points = 0;
};

TEST(Partners, ATaggedPartnerIsFoundWhenItComesAndAgainAfterItWentAway) {
  GameContext ctx;
  TaggedPartner<Score> score("PlayerScore");
  EXPECT_EQ(score.get(ctx), nullptr) << "nothing tagged so yet";
  EXPECT_EQ(findTagged<Score>(ctx, "PlayerScore"), nullptr);

  GameObject& untagged = ctx.createObject("Other");
  untagged.addComponent<Score>();
  GameObject& first = ctx.createObject("Score");
  first.setTag("PlayerScore");
  Score& one = first.addComponent<Score>();
  EXPECT_EQ(score.get(ctx), &one);
  EXPECT_EQ(findTagged<Score>(ctx, "PlayerScore"), &one);

  destroy(first);
  ctx.frame(0.f);
  EXPECT_EQ(score.known(), nullptr) << "a destroyed partner reads null";
  GameObject& second = ctx.createObject("Score");
  second.setTag("PlayerScore");
  Score& two = second.addComponent<Score>();
  EXPECT_EQ(score.get(ctx), &two);
}

}  // namespace
}  // namespace bh::engine
