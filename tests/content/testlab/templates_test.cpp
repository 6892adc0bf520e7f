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
  for (const std::string& path : paths) {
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
