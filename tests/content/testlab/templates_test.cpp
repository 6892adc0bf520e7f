// Every template of the content builds without an error, in a running match.
#include <gtest/gtest.h>

#include "content/loader/content_library.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_instance.h"
#include "robots/robot_animations.h"
#include "robots/robot_movement_effects.h"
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

// Every gun, sight and robot template shows a model file that loaded (not
// the stand-in a broken or missing file gets), with something to draw.
TEST(Templates, EveryWeaponAndRobotShowsAModelThatLoads) {
  TestLabMatch lab(1);
  engine::GameContext& ctx = lab.ctx(0);
  std::vector<std::string> paths = {"Robot", "RobotBoss"};
  for (const std::string& path : lab.match().content().templatePaths())
    if (path.starts_with("Weapons/") && path != "Weapons/Sights/Iron") paths.push_back(path);
  EXPECT_EQ(paths.size(), 2u + 13u + 2u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    lab.log(0).clear();
    engine::GameObject* made = ctx.templates().instantiate(path, {0, 0, -5}, engine::identityRotation());
    ASSERT_NE(made, nullptr);
    const auto models = made->getComponentsInChildren<render::ModelInstance>(true);
    ASSERT_FALSE(models.empty());
    for (const render::ModelInstance* m : models) {
      ASSERT_TRUE(m->model());
      EXPECT_FALSE(m->isFallback()) << m->path();
      EXPECT_GT(m->model()->triangleCount(), 20u) << m->path();
    }
    EXPECT_EQ(lab.log(0).texts(engine::LogLevel::Error), std::vector<std::string>{});
    engine::destroy(*made);
    lab.match().step();
  }
}

// A robot's model flinches and flashes on a hit it survives, and comes
// apart on the killing one: its head ends up on the floor, the treads stay.
TEST(Templates, TheRobotModelFlashesOnAHitAndBreaksApartOnDeath) {
  TestLabMatch lab(1);
  engine::GameContext& ctx = lab.ctx(0);
  engine::GameObject* robot = ctx.templates().instantiate("Robot", {0, 0, -5}, engine::identityRotation());
  ASSERT_NE(robot, nullptr);
  auto* anims = robot->getComponent<RobotAnimations>();
  auto* clips = robot->getComponent<render::Animation>();
  ASSERT_TRUE(anims && clips);
  for (const char* clip : {"Attack1", "Attack2", "Look", "Flex", "Hit", "Death"}) EXPECT_TRUE(clips->hasClip(clip)) << clip;

  engine::Transform* hull = robot->transform().find("Model/Hull");
  ASSERT_TRUE(hull);
  auto* hullRenderer = hull->gameObject().getComponent<render::MeshRenderer>();
  const render::MaterialPtr paint = hullRenderer->sharedMaterial();
  // Hit before its first frame: the tracks' movement effects take their own
  // material copy during the flash, and must still hold it afterwards.
  auto* movement = robot->getComponent<RobotMovementEffects>();
  ASSERT_TRUE(movement && movement->trackRenderer);
  anims->PlayHitAnim();
  EXPECT_TRUE(anims->Flashing());
  EXPECT_NE(hullRenderer->sharedMaterial(), paint);
  EXPECT_GT(hullRenderer->sharedMaterial()->emission.x, 0.5f);
  EXPECT_EQ(hullRenderer->sharedMaterial()->texture, paint->texture);  // the same surface, brighter
  lab.match().step(30);
  EXPECT_FALSE(anims->Flashing());
  EXPECT_EQ(hullRenderer->sharedMaterial(), paint);
  EXPECT_EQ(movement->trackMaterial, movement->trackRenderer->sharedMaterial().get());

  engine::Transform* head = robot->transform().find("Model/Parts/Head");
  ASSERT_TRUE(head);
  const float standing = head->position().y - robot->transform().position().y;
  anims->PlayDeathAnim();
  lab.match().step(120);
  EXPECT_GT(standing, 1.3f);
  EXPECT_LT(head->position().y - robot->transform().position().y, 0.4f);
  EXPECT_NEAR(hull->position().y - robot->transform().position().y, 0.6f, 0.05f);
}

}  // namespace
}  // namespace bh::test
