/*
 * Builds a repeatable scene from a few shared meshes and materials. makeKit() creates the shared
 * resources, part() turns a mesh and a material into a child object, and robot() assembles parts
 * under one animated root. buildTestScene() then places camera, sun, floor, boxes, robots,
 * emitters, tracer and title. Sizes, angles and colours come from loop indices rather than random
 * numbers, so the same options give the same layout.
 */
#include "platform/render/test_scene.h"

#include <cmath>

#include "platform/engine/context.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture_scroller.h"

namespace bh::render {
namespace {

using engine::GameContext;
using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

// Everything the scene shares, made once per build.
struct Kit {
  // Parts and boxes set their size through the object's scale, so one mesh of each shape serves
  // them all.
  MeshPtr box = makeBox();
  MeshPtr sphere = makeSphere();
  MeshPtr cylinder = makeCylinder();
  MeshPtr capsule = makeCapsule();
  MaterialPtr floor, body, joint, track, eye;
  std::vector<MaterialPtr> crates;
  AnimationClipPtr hover;
};

TexturePtr checker(int size, int cells, Vec4 a, Vec4 b) {
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Multiplying before dividing gives the cell index in whole numbers. With size 256 and 8
      // cells, x = 40 is in cell 1 and y = 0 in cell 0; the sum is odd, so the pixel takes colour
      // a.
      const bool odd = ((x * cells / size) + (y * cells / size)) & 1;
      const Vec4 c = odd ? a : b;
      t->setPixel(x, y, static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                  static_cast<std::uint8_t>(c.b * 255));
    }
  }
  return t;
}

MaterialPtr material(Vec4 color, TexturePtr texture = nullptr) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->texture = std::move(texture);
  return m;
}

Kit makeKit() {
  Kit k;
  k.floor = material(Vec4(1.0f), checker(256, 8, Vec4(0.55f, 0.57f, 0.6f, 1), Vec4(0.45f, 0.47f, 0.5f, 1)));
  k.floor->textureScale = {8.0f, 8.0f};
  k.body = material(Vec4(0.85f, 0.55f, 0.15f, 1));
  k.joint = material(Vec4(0.25f, 0.25f, 0.28f, 1));
  // Tread bars across the track; the texture scrolls along v.
  auto tread = std::make_shared<Texture>(16, 64);
  // Each 16 rows hold 5 dark and 11 lighter ones. The 64 rows make exactly four such bars, so the
  // pattern meets itself where the texture wraps.
  for (int y = 0; y < 64; ++y) {
    const std::uint8_t v = (y % 16) < 5 ? 40 : 90;
    for (int x = 0; x < 16; ++x) tread->setPixel(x, y, v, v, v);
  }
  k.track = material(Vec4(1.0f), tread);
  k.eye = material(Vec4(0.1f, 0.1f, 0.1f, 1));
  k.eye->emission = Vec3(0.2f, 0.9f, 1.0f);
  const Vec4 palette[] = {{0.8f, 0.3f, 0.25f, 1}, {0.3f, 0.6f, 0.35f, 1}, {0.3f, 0.45f, 0.8f, 1},
                          {0.75f, 0.7f, 0.3f, 1}, {0.6f, 0.4f, 0.7f, 1},  {0.7f, 0.7f, 0.72f, 1}};
  for (const Vec4& c : palette) k.crates.push_back(material(c));
  auto hover = std::make_shared<AnimationClip>("Hover", WrapMode::Loop);
  // The keys name their target, so "Head" must match the name robot() gives that part. First and
  // last keys are equal, which lets the loop restart without a jump, and 1.55 is also the head's
  // rest height.
  hover->addPositionKey("Head", 0.0f, Vec3(0, 1.55f, 0));
  hover->addPositionKey("Head", 1.0f, Vec3(0, 1.65f, 0));
  hover->addPositionKey("Head", 2.0f, Vec3(0, 1.55f, 0));
  hover->addRotationKey("Head", 0.0f, engine::euler(Vec3(0, -25, 0)));
  hover->addRotationKey("Head", 1.0f, engine::euler(Vec3(0, 25, 0)));
  hover->addRotationKey("Head", 2.0f, engine::euler(Vec3(0, -25, 0)));
  k.hover = hover;
  return k;
}

// Position and scale are local to the parent, so a part placed under a scaled part shrinks with
// it.
GameObject& part(GameContext& ctx, const char* name, GameObject& parent, const MeshPtr& mesh, const MaterialPtr& m,
                 Vec3 position, Vec3 scale) {
  GameObject& o = ctx.createObject(name, &parent.transform());
  o.transform().setLocalPosition(position);
  o.transform().setLocalScale(scale);
  o.addComponent<MeshRenderer>(mesh, m);
  return o;
}

// The root has no mesh and no scale of its own; it only carries the placement and the animation,
// so the parts below it can use plain world-sized numbers.
GameObject& robot(GameContext& ctx, const Kit& k, Vec3 position, float yaw) {
  GameObject& root = ctx.createObject("Robot");
  root.transform().setPosition(position);
  root.transform().setRotation(engine::euler(Vec3(0, yaw, 0)));
  for (float side : {-0.45f, 0.45f}) {
    GameObject& t = part(ctx, "Track", root, k.box, k.track, Vec3(side, 0.2f, 0), Vec3(0.3f, 0.4f, 1.2f));
    t.addComponent<TextureScroller>().speed = {0.0f, 1.5f};
  }
  part(ctx, "Body", root, k.box, k.body, Vec3(0, 0.85f, 0), Vec3(0.9f, 0.8f, 0.8f));
  for (float side : {-0.6f, 0.6f}) {
    part(ctx, "Arm", root, k.cylinder, k.joint, Vec3(side, 0.9f, 0.15f), Vec3(0.15f, 0.3f, 0.15f));
  }
  GameObject& head = part(ctx, "Head", root, k.sphere, k.joint, Vec3(0, 1.55f, 0), Vec3(0.55f));
  // The eyes hang under the head and inherit its 0.55 scale: an offset of 0.42 becomes 0.231
  // units, and a size of 0.18 becomes 0.099.
  for (float side : {-0.12f, 0.12f}) {
    part(ctx, "Eye", head, k.sphere, k.eye, Vec3(side, 0.05f, 0.42f), Vec3(0.18f));
  }
  auto& anim = root.addComponent<Animation>();
  anim.addClip(k.hover);
  anim.defaultClip = "Hover";
  return root;
}

}  // namespace

// Makes a new kit on each call, so robots built here share no materials with a scene or with each
// other.
GameObject& buildTestRobot(GameContext& context, Vec3 position, float yawDegrees) {
  auto scope = context.deferActivation();
  return robot(context, makeKit(), position, yawDegrees);
}

TestScene buildTestScene(GameContext& ctx, const TestSceneOptions& options) {
  TestScene scene;
  // Held until the function returns, so it spans every object made below and every field set after
  // addComponent().
  auto scope = ctx.deferActivation();
  const Kit kit = makeKit();

  GameObject& camera = ctx.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition(Vec3(0, 9, -24));
  // The view direction depends on where the object stands, so the position has to be set first.
  camera.transform().lookAt(Vec3(0, 1, 6));
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = 60.0f;
  cam.farClipPlane = 200.0f;
  scene.camera = &camera;

  GameObject& sun = ctx.createObject("Sun");
  sun.transform().setRotation(engine::euler(Vec3(45, 60, 0)));  // from the front left: shadows fall to the side
  auto& light = sun.addComponent<Light>();
  light.shadows = LightShadows::Soft;
  light.shadowStrength = 0.8f;
  scene.sun = &sun;

  GameObject& floor = ctx.createObject("Floor");
  floor.transform().setLocalScale(Vec3(8, 1, 8));
  floor.addComponent<MeshRenderer>(makePlane(10.0f, 4), kit.floor);

  // Boxes in a loose grid, stacked in places.
  const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(options.boxes / 1.5))));
  for (int i = 0; i < options.boxes; ++i) {
    // For 300 boxes, side is 15 and a level holds 225, leaving 75 for a second level. Box 240
    // lands in column 0, row 1, level 1.
    const int column = i % side, row = (i / side) % side, level = i / (side * side);
    GameObject& b = ctx.createObject("Box");
    // Cycles through five sizes: 0.6, 0.8, 1.0, 0.7, 0.9.
    const float s = 0.6f + 0.4f * static_cast<float>((i * 7) % 5) / 4.0f;
    // Half the size lifts a box so that it rests on its level. The level step of 1.1 is more than
    // the largest size, so stacked boxes do not cut into each other. Odd rows shift by 0.6 to
    // break up the grid.
    b.transform().setPosition(Vec3((column - side / 2) * 2.2f + (row % 2) * 0.6f, s * 0.5f + level * 1.1f,
                                   row * 2.2f - 4.0f));
    b.transform().setRotation(engine::euler(Vec3(0, static_cast<float>((i * 37) % 90), 0)));
    b.transform().setLocalScale(Vec3(s));
    b.addComponent<MeshRenderer>(kit.box, kit.crates[static_cast<std::size_t>(i) % kit.crates.size()]);
  }

  for (int i = 0; i < options.robots; ++i) {
    const float a = static_cast<float>(i) / std::max(1, options.robots) * 6.2831853f;
    // Spreads the robots over an ellipse, 9 units wide and 6 deep to each side of z = -12, with
    // odd ones set back by 1.5.
    const Vec3 p(std::cos(a) * 9.0f, 0.0f, std::sin(a) * 6.0f - 12.0f + (i % 2) * 1.5f);
    // The yaw stays between 145 and 214 degrees: robot 0 gets 145, robot 3 gets 214.
    robot(ctx, kit, p, 180.0f + static_cast<float>((i * 23) % 70 - 35));  // roughly towards the camera
  }

  // Four emitters whose rate times lifetime keeps the asked count alive.
  const int emitters = options.particles > 0 ? 4 : 0;
  for (int e = 0; e < emitters; ++e) {
    GameObject& fx = ctx.createObject(e % 2 ? "Sparks" : "Smoke");
    fx.transform().setPosition(Vec3(-9.0f + e * 6.0f, 0.5f, -10.0f));
    fx.transform().setRotation(engine::euler(Vec3(-90, 0, 0)));  // up
    auto& ps = fx.addComponent<ParticleSystem>();
    ParticleSettings& s = ps.settings;
    s.startLifetime = 1.5f;
    // The 1.5 must equal startLifetime. For 200 particles this gives about 33.3 per second for
    // each emitter, or 50 alive in each. With no particles asked for, the loop does not run, so
    // there is no division by zero.
    s.rateOverTime = static_cast<float>(options.particles) / emitters / 1.5f;
    s.maxParticles = options.particles;
    if (e % 2) {
      s.startSpeed = {3.0f, 6.0f};
      s.startSize = {0.08f, 0.15f};
      s.startColor = {1.0f, 0.7f, 0.3f, 1.0f};
      s.gravityModifier = 0.8f;
      s.shapeAngle = 30.0f;
    } else {
      s.startSpeed = {0.8f, 1.5f};
      s.startSize = {0.5f, 0.9f};
      s.startColor = {0.75f, 0.75f, 0.8f, 0.8f};
      s.endColorMultiplier = {1, 1, 1, 0};
      s.endSizeMultiplier = 2.0f;
      s.shapeAngle = 15.0f;
      // Works on a copy, because changing the blend mode on the default material would also change
      // the sparks and anything else that uses it.
      auto smoke = std::make_shared<Material>(*RenderWorld::of(ctx).defaultParticleMaterial());
      smoke->blend = BlendMode::Transparent;
      ps.material = smoke;
    }
  }

  GameObject& tracer = ctx.createObject("Tracer");
  auto& line = tracer.addComponent<LineRenderer>();
  line.positions = {Vec3(-6, 1.5f, -16), Vec3(6, 1.2f, 4)};
  line.startWidth = 0.06f;
  line.endWidth = 0.02f;

  if (options.title) {
    GameObject& title = ctx.createObject("Title");
    title.transform().setPosition(Vec3(0, 5.5f, 2));
    title.transform().setRotation(engine::euler(Vec3(15, 0, 0)));
    auto& text = title.addComponent<TextMesh>();
    text.text = "Bolthaven";
    text.characterSize = 2.5f;
    text.color = {1.0f, 0.85f, 0.3f, 1.0f};
  }
  return scene;
}

}  // namespace bh::render
