// The render components in a game context without any window: animation
// posing transforms, particle counts, cameras' projections, material
// sharing, and what the null renderer is handed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/text_mesh.h"

namespace bh::render {
namespace {

using engine::GameContext;
using engine::GameObject;
using engine::Vec3;

// Sets up components on objects in a GameContext, runs them and checks the outcome without a
// window. Time moves through step or advance, and results are read from transforms, component
// getters, the null renderer's counters or a RenderFrame filled by the context's RenderWorld.
// Settings that matter at activation are written while activation is deferred, so the component
// starts with them in place. Each test makes its own context, and with it its own render world and
// materials.
constexpr float kDt = 1.0f / 60.0f;

// A gun root with a child "Model" whose "Slide" child the clips move.
struct Rig {
  GameObject& root;
  GameObject& model;
  GameObject& slide;
  Animation& animation;
};

// Clip paths start below the object that carries the Animation, so from Gun the slide is
// "Model/Slide". Reload takes one second, moving the slide from z = 0 to -1 and turning the model
// by 90 degrees.
Rig makeRig(GameContext& ctx) {
  GameObject& root = ctx.createObject("Gun");
  GameObject& model = ctx.createObject("Model", &root.transform());
  GameObject& slide = ctx.createObject("Slide", &model.transform());
  auto& anim = root.addComponent<Animation>();
  auto reload = std::make_shared<AnimationClip>("Reload");
  reload->addPositionKey("Model/Slide", 0.0f, Vec3(0.0f));
  reload->addPositionKey("Model/Slide", 1.0f, Vec3(0.0f, 0.0f, -1.0f));
  reload->addRotationKey("Model", 0.0f, engine::identityRotation());
  reload->addRotationKey("Model", 1.0f, engine::euler(Vec3(0, 90, 0)));
  reload->addEvent(0.5f, "MagOut");
  anim.addClip(reload);
  auto idle = std::make_shared<AnimationClip>("Idle", WrapMode::Loop);
  // Both Idle keys are equal, so the clip holds y = 1 at any time and a blend shows up as a plain
  // fraction of y.
  idle->addPositionKey("Model/Slide", 0.0f, Vec3(0.0f, 1.0f, 0.0f));
  idle->addPositionKey("Model/Slide", 2.0f, Vec3(0.0f, 1.0f, 0.0f));
  anim.addClip(idle);
  return {root, model, slide, anim};
}

TEST(AnimationComponentTest, ClipsPoseNamedChildrenEachFrameWithoutARenderer) {
  GameContext ctx;
  Rig rig = makeRig(ctx);
  std::vector<std::string> events;
  auto sub = rig.animation.eventFired().subscribe([&](const std::string& e) { events.push_back(e); });
  ASSERT_TRUE(rig.animation.play("Reload"));
  // Half of the one-second clip: the slide is half way to z = -1 and the model has turned 45 of
  // its 90 degrees.
  ctx.advance(0.5f, 0.05f);
  EXPECT_NEAR(rig.slide.transform().localPosition().z, -0.5f, 1e-3f);
  EXPECT_NEAR(engine::angle(rig.model.transform().localRotation(), engine::euler(Vec3(0, 45, 0))), 0.0f, 0.1f);
  EXPECT_THAT(events, ::testing::ElementsAre("MagOut"));
  EXPECT_TRUE(rig.animation.isPlaying("Reload"));
  // 1.1 seconds in all, past the end of the clip.
  ctx.advance(0.6f, 0.05f);
  EXPECT_FALSE(rig.animation.isPlaying());
  EXPECT_NEAR(rig.slide.transform().localPosition().z, -1.0f, 1e-4f);  // ends on the last pose
}

TEST(AnimationComponentTest, CrossFadeBlendsTheTwoPoses) {
  GameContext ctx;
  Rig rig = makeRig(ctx);
  rig.animation.play("Idle");
  ctx.step(1, kDt);
  EXPECT_NEAR(rig.slide.transform().localPosition().y, 1.0f, 1e-4f);
  rig.animation.crossFade("Reload", 0.5f);
  ctx.advance(0.25f, 0.05f);
  // Half way through the fade: half idle (y = 1), half reload.
  EXPECT_NEAR(rig.slide.transform().localPosition().y, 0.5f, 0.02f);
  // 0.55 seconds since the fade began, longer than its 0.5, so Idle has stopped and Reload alone
  // gives y = 0.
  ctx.advance(0.3f, 0.05f);
  EXPECT_FALSE(rig.animation.isPlaying("Idle"));
  EXPECT_NEAR(rig.slide.transform().localPosition().y, 0.0f, 1e-4f);
}

TEST(AnimationComponentTest, SpeedChangesHowLongAClipTakes) {
  GameContext ctx;
  Rig rig = makeRig(ctx);
  rig.animation.setSpeed(2.0f);
  rig.animation.play("Reload");
  // At speed 2 this is 0.9 seconds into a one-second clip; the next 0.1 seconds carry it past the
  // end.
  ctx.advance(0.45f, 0.05f);
  EXPECT_TRUE(rig.animation.isPlaying());
  ctx.advance(0.1f, 0.05f);
  EXPECT_FALSE(rig.animation.isPlaying());
  // The length is in clip time and does not shrink with the speed.
  EXPECT_FLOAT_EQ(rig.animation.clipLength("Reload"), 1.0f);
}

TEST(AnimationComponentTest, UnknownClipsAndMissingChildrenAreReportedNotFatal) {
  GameContext ctx;
  // Capturing starts before the rig exists, so the count below covers everything logged in this
  // test.
  engine::CapturedLog log(ctx.log());
  Rig rig = makeRig(ctx);
  EXPECT_FALSE(rig.animation.play("Swing"));
  EXPECT_TRUE(log.containsPart("'Swing' not found"));
  auto broken = std::make_shared<AnimationClip>("Broken");
  broken->addPositionKey("Nope", 1.0f, Vec3(1));
  // The only key is at 1.0, and earlier times hold it, so the model is at x = 2 well before the
  // clip gets there. The missing "Nope" must not keep this track from being applied.
  broken->addPositionKey("Model", 1.0f, Vec3(2));
  rig.animation.addClip(broken);
  rig.animation.play("Broken");
  ctx.advance(0.5f, 0.05f);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);  // the clip, then the child, once each
  EXPECT_NEAR(rig.model.transform().localPosition().x, 2.0f, 1e-4f);
}

TEST(AnimationComponentTest, DisabledAnimationsHoldStill) {
  GameContext ctx;
  Rig rig = makeRig(ctx);
  rig.animation.play("Reload");
  ctx.advance(0.25f, 0.05f);
  // An inactive object gets no animation time: the half second below leaves the clip at 0.25,
  // neither moved on nor rewound.
  rig.root.setActive(false);
  ctx.advance(0.5f, 0.05f);
  rig.root.setActive(true);
  EXPECT_NEAR(rig.animation.state("Reload")->time, 0.25f, 1e-3f);
}

TEST(AnimationComponentTest, DefaultClipPlaysWhenFirstEnabled) {
  GameContext ctx;
  auto clip = std::make_shared<AnimationClip>("Hover", WrapMode::Loop);
  // The empty path stands for the object that carries the Animation itself.
  clip->addPositionKey("", 0.0f, Vec3(0));
  clip->addPositionKey("", 1.0f, Vec3(0, 2, 0));
  GameObject* robot = nullptr;
  {
    // The object becomes active only when this scope closes. By then the clip and defaultClip are
    // set, so enabling can start it.
    auto scope = ctx.deferActivation();
    robot = &ctx.createObject("Robot");
    GameObject& o = *robot;
    auto& anim = o.addComponent<Animation>();
    anim.addClip(clip);
    anim.defaultClip = "Hover";
  }
  ctx.advance(0.5f, 0.05f);
  // Half a second into a one-second rise from 0 to 2.
  EXPECT_NEAR(robot->transform().localPosition().y, 1.0f, 1e-3f);
}

// ---- particles ----------------------------------------------------------

ParticleSystem& makeParticles(GameContext& ctx, ParticleSettings settings) {
  auto scope = ctx.deferActivation();
  GameObject& o = ctx.createObject("Sparks");
  auto& ps = o.addComponent<ParticleSystem>();
  ps.settings = std::move(settings);
  return ps;
}

TEST(ParticleSystemTest, EmitAddsExactlyTheCountUpToTheMaximum) {
  GameContext ctx;
  ParticleSettings s;
  s.playOnAwake = false;
  s.maxParticles = 40;
  s.startLifetime = 2.0f;
  ParticleSystem& ps = makeParticles(ctx, s);
  ctx.step(1, kDt);
  ps.emit(30);  // while stopped, as robot death effects do
  EXPECT_EQ(ps.particleCount(), 30);
  EXPECT_FALSE(ps.isPlaying());
  // Only 10 of these 30 fit under the maximum of 40; the rest are dropped.
  ps.emit(30);
  EXPECT_EQ(ps.particleCount(), 40);
  ctx.advance(1.0f);
  EXPECT_EQ(ps.particleCount(), 40);
  ctx.advance(1.05f);  // all lived their two seconds
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemTest, RateAndBurstsEmitOverACycle) {
  GameContext ctx;
  ParticleSettings s;
  s.duration = 1.0f;
  s.looping = false;
  s.rateOverTime = 20.0f;
  s.bursts = {{0.0f, 5}, {0.5f, 7}};
  // Longer than the emission checks take, so the counts below are sums of what was emitted, with
  // nothing lost to age.
  s.startLifetime = 10.0f;
  ParticleSystem& ps = makeParticles(ctx, s);  // plays on awake
  EXPECT_EQ(ps.particleCount(), 5);           // the burst at 0 goes out at once
  ctx.advance(0.4f, 0.05f);
  // 20 per second for 0.4 seconds gives 8, on top of the first burst of 5.
  EXPECT_EQ(ps.particleCount(), 5 + 8);
  ctx.advance(0.2f, 0.05f);
  // By 0.6 seconds the rate has given 12, and the burst of 7 at 0.5 has gone out.
  EXPECT_EQ(ps.particleCount(), 5 + 12 + 7);
  ctx.advance(1.0f, 0.05f);  // the cycle ended: no more emission
  // The rate counts only for the one-second cycle, so it adds 20 although 1.6 seconds have passed.
  EXPECT_EQ(ps.particleCount(), 5 + 20 + 7);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());  // until its particles are gone
  // The youngest particles date from about second 1 and live for 10 seconds, so by 11.6 none is
  // left.
  ctx.advance(10.0f, 0.05f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystemTest, LoopingRepeatsBurstsAndStopLetsParticlesDie) {
  GameContext ctx;
  ParticleSettings s;
  s.duration = 0.5f;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, 3}};
  // Shorter than the 0.5 second cycle, so each burst is gone before the next. With a longer life
  // than the cycle, the bursts would overlap and the peak would exceed 3.
  s.startLifetime = 0.3f;
  ParticleSystem& ps = makeParticles(ctx, s);
  int peak = 0;
  for (int i = 0; i < 60; ++i) {  // one second: bursts at 0, 0.5 and 1.0
    ctx.step(1, kDt);
    peak = std::max(peak, ps.particleCount());
  }
  EXPECT_EQ(peak, 3);
  // A plain stop ends emission but leaves living particles to run out their 0.3 seconds.
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  ctx.advance(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  // Playing again starts a new cycle, so the burst at 0 goes out without a step.
  ps.play();
  EXPECT_EQ(ps.particleCount(), 3);
  // With true, stop also removes the particles that are still alive.
  ps.stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesMoveFromTheEmitterAndFall) {
  GameContext ctx;
  ParticleSettings s;
  s.playOnAwake = false;
  // From a point, the particle starts exactly at the emitter, so its path can be worked out from
  // speed and gravity alone.
  s.shape = ParticleShape::Point;
  s.startSpeed = 2.0f;
  s.gravityModifier = 1.0f;
  s.startLifetime = 5.0f;
  ParticleSystem& ps = makeParticles(ctx, s);
  ps.transform().setPosition(Vec3(0, 10, 0));
  ps.transform().setRotation(engine::euler(Vec3(0, 90, 0)));  // facing +x
  ps.emit(1);
  // After half a second, x is 2 * 0.5 = 1 and the fall is 0.5 * 9.81 * 0.25, about 1.23. The short
  // steps keep the stepwise motion close to that formula.
  ctx.advance(0.5f, 0.01f);
  RenderFrame f;
  // No renderer is attached; the frame can be built and inspected without one.
  RenderWorld::of(ctx).buildFrame(f);
  ASSERT_EQ(f.billboards.size(), 1u);
  ASSERT_EQ(f.billboards[0].billboards.size(), 1u);
  const Vec3 p = f.billboards[0].billboards[0].position;
  EXPECT_NEAR(p.x, 1.0f, 0.01f);
  EXPECT_NEAR(p.y, 10.0f - 0.5f * 9.81f * 0.25f, 0.05f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(ParticleSystemTest, EffectsDoNotDrawFromTheGamesRandomNumbers) {
  // Both contexts are created with the same number, so their first random values agree unless the
  // particles in one of them have drawn from it.
  GameContext a("a", 7), b("b", 7);
  ParticleSettings s;
  s.rateOverTime = 100.0f;
  makeParticles(a, s);
  a.advance(0.5f);
  EXPECT_EQ(a.random().value(), b.random().value());
}

// ---- cameras ------------------------------------------------------------

TEST(CameraTest, ScreenPointsAndRaysAgreeWithTheView) {
  GameContext ctx;
  // The size given here is the screen that points are measured on, so its centre is (400, 300).
  auto renderer = createNullRenderer({800, 600});
  RenderWorld::of(ctx).setRenderer(renderer.get());
  GameObject& o = ctx.createObject("Camera");
  o.transform().setPosition(Vec3(0, 1, -10));
  auto& cam = o.addComponent<Camera>();
  cam.fieldOfView = 60.0f;
  // Straight ahead: the centre of the screen, 10 units away.
  const Vec3 centre = cam.worldToScreenPoint(Vec3(0, 1, 0));
  EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // Up and right on screen are up and right in the world.
  const Vec3 upRight = cam.worldToScreenPoint(Vec3(2, 3, 0));
  EXPECT_GT(upRight.x, 400.0f);
  EXPECT_GT(upRight.y, 300.0f);
  // Behind the camera: negative depth.
  EXPECT_LT(cam.worldToScreenPoint(Vec3(0, 1, -20)).z, 0.0f);
  // A ray through a screen point passes through the world point seen there.
  for (const Vec3 world : {Vec3(2, 3, 0), Vec3(-4, -1, 5), Vec3(0.5f, 1, 30)}) {
    const Vec3 s = cam.worldToScreenPoint(world);
    const Ray ray = cam.screenPointToRay({s.x, s.y});
    const Vec3 along = world - ray.origin;
    // With a ray direction of unit length, the cross product's length is the distance of the world
    // point from the ray. The tolerance grows with the distance from the origin, as rounding does.
    EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0.0f, 1e-3f * glm::length(along));
    // The z of a screen point is its depth, which is what lets the point be turned back into a
    // single place in the world.
    const Vec3 back = cam.screenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f * glm::length(along));
  }
}

TEST(CameraTest, MainCameraIsTheTaggedOneAndCamerasSortByDepth) {
  GameContext ctx;
  GameObject& a = ctx.createObject("Weapon");
  auto& weapon = a.addComponent<Camera>();
  // Weapon is created first but has the higher depth, so it must come after Player in the list.
  weapon.depth = 2;
  GameObject& b = ctx.createObject("Player");
  b.setTag("MainCamera");
  auto& player = b.addComponent<Camera>();
  player.depth = 1;
  EXPECT_EQ(Camera::main(ctx), &player);
  EXPECT_THAT(RenderWorld::of(ctx).cameras(), ::testing::ElementsAre(&player, &weapon));
  b.setActive(false);
  // With the tagged camera inactive there is no main camera; the untagged one, still active, does
  // not step in.
  EXPECT_EQ(Camera::main(ctx), nullptr);
}

// ---- renderers, materials, frames --------------------------------------

TEST(MeshRendererTest, OwnMaterialCopiesLeaveTheSharedOneAlone) {
  GameContext ctx;
  auto shared = std::make_shared<Material>();
  shared->color = {1, 0, 0, 1};
  GameObject& a = ctx.createObject("A");
  GameObject& b = ctx.createObject("B");
  auto& ra = a.addComponent<MeshRenderer>(makeBox(), shared);
  auto& rb = b.addComponent<MeshRenderer>(makeBox(), shared);
  // Asking for material() gives the renderer a copy of its own, so the write stays with this box.
  // From then on sharedMaterial() returns that copy, with the other values, such as the colour,
  // carried over.
  ra.material().textureOffset = {0, 0.5f};  // a track scrolling on one robot only
  EXPECT_EQ(shared->textureOffset, glm::vec2(0.0f));
  EXPECT_NE(ra.sharedMaterial(), shared);
  EXPECT_EQ(ra.sharedMaterial()->color, shared->color);
  // Changing the shared material reaches every renderer still sharing it.
  shared->color = {0, 1, 0, 1};
  EXPECT_EQ(rb.sharedMaterial()->color, glm::vec4(0, 1, 0, 1));
  // Assigning a shared material drops the renderer's own copy.
  ra.setSharedMaterial(shared);
  EXPECT_FALSE(ra.hasOwnMaterial());
}

TEST(RenderWorldTest, FrameHoldsWhatIsActiveOnItsLayers) {
  GameContext ctx;
  auto renderer = createNullRenderer();
  RenderWorld& world = RenderWorld::of(ctx);
  world.setRenderer(renderer.get());

  GameObject& cam = ctx.createObject("Camera");
  // Every layer except 9, the layer of the Hidden box.
  cam.addComponent<Camera>().cullingMask = ~(1u << 9);
  GameObject& sun = ctx.createObject("Sun");
  auto& soft = sun.addComponent<Light>();
  // Without shadows, this light has to give way to ShadowSun, although it was created first.
  soft.shadows = LightShadows::None;
  GameObject& shadowSun = ctx.createObject("ShadowSun");
  shadowSun.addComponent<Light>().intensity = 0.7f;

  GameObject& box = ctx.createObject("Box");
  box.addComponent<MeshRenderer>(makeBox(), std::make_shared<Material>());
  GameObject& hidden = ctx.createObject("Hidden");
  hidden.setLayer(9);
  hidden.addComponent<MeshRenderer>(makeBox(), std::make_shared<Material>());
  GameObject& off = ctx.createObject("Off");
  off.addComponent<MeshRenderer>(makeBox(), std::make_shared<Material>());
  off.setActive(false);
  GameObject& tracer = ctx.createObject("Tracer");
  auto& line = tracer.addComponent<LineRenderer>();
  // The second point is set below; the first keeps its initial position.
  line.setPositionCount(2);
  line.setPosition(1, Vec3(0, 0, 5));
  ParticleSettings s;
  s.playOnAwake = false;
  GameObject& fx = ctx.createObject("Fx");
  fx.addComponent<ParticleSystem>().settings = s;
  fx.getComponent<ParticleSystem>()->emit(12);

  ctx.step(1, kDt);
  const Renderer::Stats& st = renderer->stats();
  EXPECT_EQ(st.frames, 1u);
  EXPECT_EQ(st.cameras, 1);
  EXPECT_EQ(st.meshDraws, 1);  // layer 9 not drawn, inactive object not there
  EXPECT_EQ(st.lines, 1);
  EXPECT_EQ(st.billboards, 12);
  EXPECT_EQ(world.activeLight(), shadowSun.getComponent<Light>());

  RenderFrame f;
  world.buildFrame(f);
  // Box and Hidden are both in the frame, because layers are sorted out for each camera when
  // drawing, which is why only one mesh was drawn. The inactive object is left out of the frame
  // itself.
  EXPECT_EQ(f.meshes.size(), 2u);
  EXPECT_FLOAT_EQ(f.light.intensity, 0.7f);
  // Shadow lights the quality settings switch off leave the other light.
  shadowSun.setActive(false);
  // With ShadowSun inactive, the light without shadows takes over.
  world.buildFrame(f);
  EXPECT_FALSE(f.light.castShadows);
  sun.setActive(false);
  // No active light is left, so the frame's light is marked as disabled.
  world.buildFrame(f);
  EXPECT_FALSE(f.light.enabled);
}

TEST(RenderWorldTest, MaterialsLoadByResourcePath) {
  GameContext ctx;
  MaterialLibrary& lib = RenderWorld::of(ctx).materials();
  auto red = std::make_shared<Material>();
  lib.addMaterial("Weapons/Camos/CamoRed", red);
  EXPECT_EQ(lib.material("Weapons/Camos/CamoRed"), red);
  // Adding a material also writes its path into the material's name.
  EXPECT_EQ(red->name, "Weapons/Camos/CamoRed");
  // An unknown path gives null, not a substitute material.
  EXPECT_EQ(lib.material("Weapons/Camos/Nope"), nullptr);
  // Each context has its own library.
  GameContext other;
  EXPECT_FALSE(RenderWorld::of(other).materials().hasMaterial("Weapons/Camos/CamoRed"));
}

TEST(TextMeshTest, GlyphQuadsFollowTextAnchorAndSize) {
  GameContext ctx;
  GameObject& o = ctx.createObject("Points");
  auto& text = o.addComponent<TextMesh>();
  text.text = "+25";
  text.characterSize = 0.5f;
  // The mesh follows the current text and anchor: later checks change fields and call mesh() again
  // with no rebuild call. It is null when the font can't be loaded, and the test is then skipped.
  const MeshPtr& mesh = text.mesh();
  if (!mesh) GTEST_SKIP() << "no font at " << kDefaultFontPath;
  // One quad of four vertices for each of the three characters.
  EXPECT_EQ(mesh->vertexCount(), 3u * 4u);
  // Centred on the object.
  const Bounds b = mesh->bounds();
  EXPECT_NEAR(b.min.x, -b.max.x, 0.05f);
  EXPECT_GT(text.size().x, 0.5f);
  text.anchor = TextAnchor::UpperLeft;
  const Bounds ul = text.mesh()->bounds();
  // An upper-left anchor makes the text run right and down from the object, so it has no real
  // extent at negative x or positive y.
  EXPECT_GE(ul.min.x, -0.01f);
  EXPECT_LE(ul.max.y, 0.01f);
  // Two lines are twice as tall; spaces make no quads.
  text.text = "a b\nc";
  // Only a, b and c count, giving 12 vertices; the space and the line break add none.
  EXPECT_EQ(text.mesh()->vertexCount(), 3u * 4u);
  // One line is about 0.5 high, so a height above 0.75 needs both lines.
  EXPECT_GT(text.size().y, 1.5f * 0.5f);
  text.text.clear();
  // Empty text gives no mesh at all, so users of mesh() must allow for null.
  EXPECT_EQ(text.mesh(), nullptr);
}

}  // namespace
}  // namespace bh::render
