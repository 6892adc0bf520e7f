// Platform components read from data: the values land where the engine
// reads them, equal descriptions share one asset, bad values are reported
// and leave the defaults.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "content/platform/deactivate_after.h"
#include "content/platform/platform_components.h"
#include "content/textures/game_materials.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/path_graph.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace bh::content {
namespace {

// Gives each test its own context and component registry without a match. A test passes JSON to
// build(), then reads the components from the returned root and the number of reported errors from
// `errors`.
class PlatformData : public ::testing::Test {
 protected:
  PlatformData() : ctx("data"), log(ctx.log()) {
    // Some tests provoke errors on purpose; with the echo off they stay out of the console, while
    // the captured log can still be searched for them.
    ctx.log().setEcho(false);
    registerPlatformComponents(registry);
    registerGameMaterials(ctx);
  }
  engine::GameObject& build(const char* json) {
    // As a template or a scene is built: fields first, then the components wake.
    auto deferred = ctx.deferActivation();
    // Every call adds another object named Root to the same context, and the earlier ones stay, so
    // tests must use the returned reference and not look the root up by name.
    engine::GameObject& root = ctx.createObject("Root");
    {
      BlueprintBuilder builder(ctx, registry, "test");
      builder.buildTemplate(root, Json::parse(json));
      // The count is replaced by each build, not added up. It is read before the deferred
      // activation ends, so it covers what the builder reported and not what components log when
      // they wake.
      errors = builder.errorCount();
    }
    return root;
  }
  engine::GameContext ctx;
  // Declared after ctx, so it is constructed from a log that already exists and is destroyed
  // before that log goes away.
  engine::CapturedLog log;
  ComponentRegistry registry;
  int errors = 0;
};

TEST_F(PlatformData, CollidersBodiesAndTheMoverTakeTheirShapes) {
  engine::GameObject& o = build(R"({
    "components": [
      {"type": "BoxCollider", "size": [2, 3, 4], "center": [0, 1.5, 0], "isTrigger": true},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": "Z"},
      {"type": "CharacterController", "radius": 0.45, "height": 1.8, "stepOffset": 0.4},
      {"type": "Rigidbody", "mass": 5, "isKinematic": true, "constraints": ["FreezeRotation", "FreezePositionY"]}
    ]})");
  EXPECT_EQ(errors, 0);
  auto* box = o.getComponent<physics::BoxCollider>();
  EXPECT_EQ(box->size(), engine::Vec3(2, 3, 4));
  EXPECT_EQ(box->center(), engine::Vec3(0, 1.5f, 0));
  EXPECT_TRUE(box->isTrigger());
  auto* capsule = o.getComponent<physics::CapsuleCollider>();
  // The axis name becomes an index, with X as 0, Y as 1 and Z as 2.
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_FLOAT_EQ(capsule->height(), 1.5f);
  auto* mover = o.getComponent<physics::CharacterController>();
  EXPECT_FLOAT_EQ(mover->radius(), 0.45f);
  EXPECT_FLOAT_EQ(mover->stepOffset, 0.4f);
  auto* body = o.getComponent<physics::Rigidbody>();
  EXPECT_TRUE(body->isKinematic());
  // The list of names is combined into one bit mask, so both constraints hold together.
  EXPECT_EQ(body->constraints(), physics::FreezeRotation | physics::FreezePositionY);
}

TEST_F(PlatformData, EqualMaterialAndMeshDescriptionsShareOneAsset) {
  engine::GameObject& o = build(R"({
    "children": [
      {"name": "A", "components": [{"type": "MeshRenderer", "mesh": {"kind": "Box", "size": [1, 2, 1]},
        "material": {"base": "Environment/Wall", "color": [1, 0, 0, 1], "textureScale": [4, 1]}}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "mesh": {"kind": "Box", "size": [1, 2, 1]},
        "material": {"base": "Environment/Wall", "color": [1, 0, 0, 1], "textureScale": [4, 1]}}]},
      {"name": "C", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "Robots/Track"}]}
    ]})");
  EXPECT_EQ(errors, 0);
  auto* a = o.transform().find("A")->gameObject().getComponent<render::MeshRenderer>();
  auto* b = o.transform().find("B")->gameObject().getComponent<render::MeshRenderer>();
  auto* c = o.transform().find("C")->gameObject().getComponent<render::MeshRenderer>();
  // These compare pointers, not contents: A and B must hold the very same material and mesh
  // objects, which is what sharing means here.
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_EQ(a->mesh, b->mesh);
  EXPECT_EQ(a->sharedMaterial()->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(a->sharedMaterial()->textureScale, glm::vec2(4, 1));
  ASSERT_TRUE(a->sharedMaterial()->texture) << "the base material's texture is kept";
  // A tinted copy never changes the library's material.
  auto* library = render::RenderWorld::of(ctx).materials().material("Environment/Wall").get();
  // Because equal descriptions share an asset, an override must go to a separate material; writing
  // the red into the library's own would recolour everything else that uses Environment/Wall.
  EXPECT_NE(library, a->sharedMaterial().get());
  EXPECT_NE(library->color, glm::vec4(1, 0, 0, 1));
  // C names a material without overrides, so it gets the library's object itself and no copy.
  EXPECT_EQ(c->sharedMaterial(), render::RenderWorld::of(ctx).materials().material("Robots/Track"));
}

TEST_F(PlatformData, AnimationClipsFromDataPlayOnTheirPaths) {
  // A key is the time followed by the three values: [1, 0, 2, 0] puts the arm at (0, 2, 0) after
  // one second. An event is its time and its name. The track's path names a child of the animated
  // object.
  engine::GameObject& o = build(R"({
    "components": [{"type": "Animation", "playAutomatically": false, "clips": [
      {"name": "Lift", "wrapMode": "Once", "tracks": [{"path": "Arm", "position": [[0, 0, 0, 0], [1, 0, 2, 0]],
                                                       "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}],
       "events": [[0.5, "Half"]]}]}],
    "children": [{"name": "Arm"}]})");
  EXPECT_EQ(errors, 0);
  auto* anim = o.getComponent<render::Animation>();
  ASSERT_TRUE(anim->hasClip("Lift"));
  // The length comes from the data's last key, at one second.
  EXPECT_FLOAT_EQ(anim->clipLength("Lift"), 1.f);
  std::vector<std::string> events;
  auto sub = anim->eventFired().subscribe([&](const std::string& e) { events.push_back(e); });
  ASSERT_TRUE(anim->play("Lift"));
  // Seventy frames of a sixtieth are about 1.17 seconds, past the end of the clip, so the checks
  // below see the final pose and would also notice an event that fired twice.
  for (int i = 0; i < 70; ++i) ctx.frame(1.f / 60.f);
  engine::Transform* arm = o.transform().find("Arm");
  EXPECT_NEAR(arm->localPosition().y, 2.f, 1e-3f);
  EXPECT_NEAR(engine::eulerAngles(arm->localRotation()).y, 90.f, 0.1f);
  EXPECT_EQ(events, std::vector<std::string>{"Half"});
}

TEST_F(PlatformData, ParticleAndCameraSettingsAcceptNamesRangesAndLayerLists) {
  engine::GameObject& o = build(R"({
    "components": [
      {"type": "ParticleSystem", "startLifetime": [0.2, 0.6], "startSpeed": 3, "shape": "Hemisphere",
       "bursts": [[0, 12]], "looping": false, "material": "Effects/Spark"},
      {"type": "Camera", "fieldOfView": 75, "cullingMask": [0, 8, 13], "clearFlags": "SolidColor"}
    ]})");
  EXPECT_EQ(errors, 0);
  const auto& s = o.getComponent<render::ParticleSystem>()->settings;
  // A pair sets the two ends of a range, while a single number such as the start speed of 3 is
  // accepted in the same kind of field.
  EXPECT_FLOAT_EQ(s.startLifetime.min, 0.2f);
  EXPECT_FLOAT_EQ(s.startLifetime.max, 0.6f);
  EXPECT_FLOAT_EQ(s.startSpeed.min, 3.f);
  EXPECT_EQ(s.shape, render::ParticleShape::Hemisphere);
  ASSERT_EQ(s.bursts.size(), 1u);
  // In the burst [0, 12] the second entry is the particle count.
  EXPECT_EQ(s.bursts[0].count, 12);
  auto* camera = o.getComponent<render::Camera>();
  // Each listed layer sets the bit of its number, so 0, 8 and 13 give 1 + 256 + 8192 = 8449.
  EXPECT_EQ(camera->cullingMask, (1u << 0) | (1u << 8) | (1u << 13));
  EXPECT_EQ(camera->clearFlags, render::ClearFlags::SolidColor);
}

TEST_F(PlatformData, BadValuesAreReportedAndLeaveTheDefaults) {
  struct Case {
    const char* component;
    const char* expect;  // part of the error line
  };
  // Each entry holds exactly one mistake, because the loop expects an error count of exactly one.
  // A new case with two bad values would fail even if both were reported correctly.
  const Case cases[] = {
      {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "negative"},
      {R"({"type": "SphereCollider", "radius": 0})", "above 0"},
      {R"({"type": "MeshRenderer", "material": "No/Such"})", "no material 'No/Such'"},
      {R"({"type": "MeshRenderer", "mesh": "Teapot"})", "unknown mesh kind"},
      {R"({"type": "Camera", "cullingMask": [40]})", "0 to 31"},
      {R"({"type": "Light", "shadows": "Blurry"})", "unknown name 'Blurry'"},
      {R"({"type": "Canvas", "renderMode": "Overlay"})", "unknown name 'Overlay'"},
      {R"({"type": "NetworkView", "viewId": 0})", "scene view id"},
      {R"({"type": "NavGraph", "cellSize": -1})", "above 0"},
      {R"({"type": "Animation", "clips": [{"name": "A", "tracks": [{"path": "", "position": [[0, 1]]}]}]})", "a key is"},
      {R"({"type": "MeshCollider", "mesh": {"vertices": [[0, 0, 0]], "indices": [0, 0, 5]}})", "outside the vertex list"},
  };
  for (const Case& c : cases) {
    // All cases write to the same log, so a message left from an earlier case could satisfy the
    // search of a later one; \"above 0\" is expected by two of them.
    log.clear();
    const std::string json = std::string(R"({"components": [)") + c.component + "]}";
    engine::GameObject& o = build(json.c_str());
    // A bad value must be reported once and must not stop the build, which still returns the
    // object.
    EXPECT_EQ(errors, 1) << c.component;
    EXPECT_TRUE(log.containsPart(c.expect)) << c.component;
    if (auto* box = o.getComponent<physics::BoxCollider>()) {
      // Only the middle number of [1, -2, 1] is bad, yet the whole size has to stay at its default
      // of one on each axis.
      EXPECT_EQ(box->size(), engine::Vec3(1.f));
    }
    // Both renderer cases describe only a mesh or only a material, and that one is invalid, so the
    // renderer must not end up with both. Cases with other components skip this check.
    if (auto* r = o.getComponent<render::MeshRenderer>()) {
      EXPECT_FALSE(r->sharedMaterial() && r->mesh);
    }
  }
}

TEST_F(PlatformData, AClientWithoutSoundsLeavesSourcesSilentWithoutAnError) {
  engine::GameObject& o = build(R"({"components": [{"type": "AudioSource", "clip": "Sounds/Door", "loop": true,
                                    "outputAudioMixerGroup": "Effects"}]})");
  EXPECT_EQ(errors, 0);
  auto* source = o.getComponent<audio::AudioSource>();
  // This context was given no sounds, so the clip stays null; the remaining fields must still be
  // read, which the next checks confirm.
  EXPECT_EQ(source->clip, nullptr);
  EXPECT_TRUE(source->loop);
  ASSERT_NE(source->outputAudioMixerGroup, nullptr);
}

TEST_F(PlatformData, SceneSettingsReachPhysicsAndTheGrid) {
  engine::GameObject& o = build(R"({
    "components": [
      {"type": "PhysicsSettings", "gravity": [0, -20, 0], "ignoreLayerCollisions": [[12, 8]]},
      {"type": "NavGraph", "center": [0, 0, 14], "cellSize": 0.5, "size": [86, 57.8],
       "walkableLayers": [8], "obstacleLayers": [10, 11], "minHeight": -2, "maxHeight": 6}
    ]})");
  EXPECT_EQ(errors, 0);
  physics::Physics& physics = physics::Physics::of(ctx);
  EXPECT_EQ(physics.gravity(), engine::Vec3(0, -20, 0));
  // The pair is written once as [12, 8] but must be ignored in both orders, while a pair that was
  // not listed, 8 and 10, keeps colliding.
  EXPECT_FALSE(physics.collisionMatrix().collides(12, 8));
  EXPECT_FALSE(physics.collisionMatrix().collides(8, 12));
  EXPECT_TRUE(physics.collisionMatrix().collides(8, 10));
  const nav::GridSettings& g = o.getComponent<nav::PathGraph>()->settings;
  // The size is given in world units and turned into cells: 86 / 0.5 = 172, and 57.8 / 0.5 =
  // 115.6, which is rounded up to 116 so that the grid covers the whole area.
  EXPECT_EQ(g.width, 172);
  EXPECT_EQ(g.depth, 116) << "a part cell still counts";
  EXPECT_EQ(g.walkableMask, 1u << 8);
  EXPECT_EQ(g.obstacleMask, (1u << 10) | (1u << 11));
}

TEST_F(PlatformData, APooledEffectSwitchesItselfOffAndAnEarlyReturnDoesNotCutItsNextUseShort) {
  engine::GameObject& o = build(R"({"components": [{"type": "DeactivateAfter", "seconds": 0.5}]})");
  EXPECT_EQ(errors, 0);
  auto run = [&](float seconds) {
    // Seconds become whole frames at sixty per second; adding 0.5 before the cast rounds to the
    // nearest, so 0.3 gives 18 frames and 0.6 gives 36. The effect's half second is 30 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) ctx.frame(1.f / 60.f);
  };
  run(0.6f);
  EXPECT_FALSE(o.activeSelf()) << "off after its time";
  o.setActive(true);
  // These 18 frames leave the first use with 12 still to go, so its call is pending when the
  // object is switched off.
  run(0.3f);
  o.setActive(false);  // taken back early by its pool
  o.setActive(true);   // and used again at once
  // A call left over from the first use would fire 12 frames into this stretch of 18. The second
  // use has its own full 30 frames and must still be on.
  run(0.3f);
  EXPECT_TRUE(o.activeSelf()) << "the first use's call must not end the second use";
  // Now 36 frames have passed since the second activation, more than its 30, so the restarted
  // timer must have ended it.
  run(0.3f);
  EXPECT_FALSE(o.activeSelf());
}

}  // namespace
}  // namespace bh::content
