// Every template of the content builds without an error, in a running match.
#include <gtest/gtest.h>

#include "content/loader/content_library.h"
#include "platform/engine/context.h"
#include "tests/content/testlab/testlab_fixture.h"

namespace bh::test {
namespace {

TEST(Templates, EveryOneInstantiatesWithoutAnError) {
  TestLabMatch lab(1);
  engine::GameContext& ctx = lab.ctx(0);
  const std::vector<std::string> paths = lab.match().content().templatePaths();
  for (const char* needed : {"Player", "Robot", "RobotBoss", "ScoreManager", "LocalUI"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), needed), paths.end()) << needed;
  EXPECT_EQ(lab.log(0).texts(engine::LogLevel::Error), std::vector<std::string>{}) << "the match itself";
  for (const std::string& path : paths) {
    // The HUD's AddScreens has put every window into the match already (one
    // per scene: a second chat would clash on its scene view id); that copy
    // was built with the match, checked for errors before the loop.
    if (path.starts_with("Windows/")) {
      EXPECT_NE(ctx.scenes().find(path.substr(path.find('/') + 1)), nullptr) << path << " is in the match";
      continue;
    }
    lab.log(0).clear();
    engine::GameObject* made = ctx.templates().instantiate(path, {0, 0, -5}, engine::identityRotation());
    ASSERT_NE(made, nullptr) << path;
    lab.match().step(3);
    EXPECT_EQ(lab.log(0).texts(engine::LogLevel::Error), std::vector<std::string>{}) << path;
    engine::destroy(*made);
    lab.match().step();
  }
}

}  // namespace
}  // namespace bh::test
