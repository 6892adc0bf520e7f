// Scenes built from components, drawn through the render world by the GL
// renderer: the conventions between transforms, cameras, lights and pixels,
// and the screenshot of the test scene.
#include <cstdio>
#include <filesystem>

#include <stb_image.h>

#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_world.h"
#include "platform/render/screenshot.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "tests/platform/render/gl_test_support.h"

namespace bh::render::testing {
namespace {

using engine::GameContext;
using engine::GameObject;
using engine::Vec3;
using glm::ivec3;

// Draws scenes made of game objects with the GL renderer and checks the pixels read back. SetUp
// connects the context's render world to the renderer from the base fixture, and TearDown
// disconnects it before the base fixture cleans up. In between, a test places a camera and
// objects, and frame() steps the context, which draws, and then reads the image. The last test
// only parses text and needs neither the fixture nor GL.
class GlComponentsTest : public GlRendererTest {
 protected:
  void SetUp() override {
    GlRendererTest::SetUp();
    // When the base fixture has skipped or failed, the renderer can't be relied on. Returning here
    // leaves world_ null, which TearDown checks.
    if (IsSkipped() || HasFatalFailure()) return;
    world_ = &RenderWorld::of(ctx_);
    world_->setRenderer(renderer_.get());
    // This is the 0.2 in the expected colours below.
    world_->environment().ambientLight = Vec3(0.2f);
  }
  void TearDown() override {
    // The world was given a plain pointer, so it must let go before the base fixture gets to clean
    // up the renderer.
    if (world_) world_->setRenderer(nullptr);
    GlRendererTest::TearDown();
  }
  // The solid black background makes any pixel that no object covers exactly zero.
  Camera& camera(Vec3 position, Vec3 lookAt) {
    GameObject& o = ctx_.createObject("Camera");
    o.transform().setPosition(position);
    o.transform().lookAt(lookAt);
    auto& c = o.addComponent<Camera>();
    c.clearFlags = ClearFlags::SolidColor;
    c.backgroundColor = {0, 0, 0, 1};
    c.nearClipPlane = 0.1f;
    return c;
  }
  // Each call moves the context on by one step, and that step does the drawing, so changes to
  // objects show up only in the next frame().
  Image frame() {
    ctx_.step(1);
    return renderer_->readPixels();
  }

  GameContext ctx_;
  RenderWorld* world_ = nullptr;
};

TEST_F(GlComponentsTest, LightShinesAlongItsForwardOntoTheFaceTheCameraSees) {
  // Seen from behind (+z, looking back along -z), with the light coming
  // from above and behind the camera at 60 degrees to the face's normal.
  camera({0, 0, 5}, {0, 0, 0});
  GameObject& sun = ctx_.createObject("Sun");
  // The light meets the face towards the camera at a cosine of 0.5. With 0.2 ambient that makes
  // 0.7, and for red 0.8 * 0.7 * 255 is about 143.
  sun.transform().setForward(-Vec3(0.0f, std::sin(glm::radians(60.0f)), 0.5f));
  auto& light = sun.addComponent<Light>();
  light.color = Vec3(1.0f);
  light.shadows = LightShadows::None;
  auto m = plainMaterial({0.8f, 0.2f, 0.4f, 1});
  ctx_.createObject("Box").addComponent<MeshRenderer>(makeBox(Vec3(2.0f)), m);
  EXPECT_THAT(rgbAt(frame(), {kWidth / 2, kHeight / 2}), ColorNear(ivec3(143, 36, 71), 3)) << "0.8, 0.2, 0.4 times 0.7";
  // Turn the light round: only ambient.
  sun.transform().setForward(Vec3(0, 0, 1));
  const ivec3 dark = rgbAt(frame(), {kWidth / 2, kHeight / 2});
  // The light now reaches only the far side of the box, leaving 0.8 * 0.2 * 255, about 41.
  EXPECT_NEAR(dark.r, 41, 2);
}

TEST_F(GlComponentsTest, ObjectsScaleRotateAndParentAsTheirTransformsSay) {
  Camera& cam = camera({0, 0, -10}, {0, 0, 0});
  GameObject& parent = ctx_.createObject("Parent");
  parent.transform().setPosition(Vec3(2, 0, 0));
  // The parent's scale doubles the child's offset as well as its box: (0, 1, 0) becomes (0, 2, 0)
  // before the parent's position is added.
  parent.transform().setLocalScale(Vec3(2));
  GameObject& child = ctx_.createObject("Child", &parent.transform());
  child.transform().setLocalPosition(Vec3(0, 1, 0));  // world (2, 2, 0)
  // Unlit, so the pixel checks can ask for exact colours.
  child.addComponent<MeshRenderer>(makeBox(Vec3(0.5f)), plainMaterial({0, 1, 0, 1}, false));
  const Image image = frame();
  const Vec3 at = cam.worldToScreenPoint(Vec3(2, 2, 0));
  // Screen points are bottom-up; images are top-down.
  EXPECT_EQ(rgbAt(image, {static_cast<int>(at.x), kHeight - 1 - static_cast<int>(at.y)}), ivec3(0, 255, 0));
  const Vec3 beside = cam.worldToScreenPoint(Vec3(2, 2, 0) + Vec3(1.0f, 0, 0));  // well past the scaled half-size 0.5
  EXPECT_EQ(rgbAt(image, {static_cast<int>(beside.x), kHeight - 1 - static_cast<int>(beside.y)}), ivec3(0, 0, 0));
}

TEST_F(GlComponentsTest, SpritesAndTextShowTheirColour) {
  camera({0, 0, -5}, {0, 0, 0});
  GameObject& decal = ctx_.createObject("Decal");
  decal.transform().setPosition(Vec3(-1.5f, 0, 0));
  auto& sprite = decal.addComponent<SpriteRenderer>();
  sprite.color = {1, 0, 0, 1};
  GameObject& label = ctx_.createObject("Label");
  label.transform().setPosition(Vec3(1.2f, 0, 0));
  auto& text = label.addComponent<TextMesh>();
  text.text = "H";
  text.characterSize = 4.0f;
  text.color = {1, 1, 0, 1};
  if (!text.mesh()) GTEST_SKIP() << "no font";
  const Image image = frame();
  const CameraView v = ctx_.scenes().find("Camera")->getComponent<Camera>()->view();
  EXPECT_EQ(rgbAt(image, projectToPixel(v, {-1.5f, 0, 0}, {kWidth, kHeight})), ivec3(255, 0, 0));
  // The letter's yellow pixels are many, and centred on the object.
  int yellow = 0;
  // The corners start at the opposite ends, so the first yellow pixel sets both and later ones
  // widen the box.
  glm::ivec2 lo(kWidth, kHeight), hi(0, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto* p = image.pixel(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] < 60) {
        ++yellow;
        lo = glm::min(lo, glm::ivec2(x, y));
        hi = glm::max(hi, glm::ivec2(x, y));
      }
    }
  }
  EXPECT_GT(yellow, 60);
  const glm::ivec2 centre = projectToPixel(v, {1.2f, 0, 0}, {kWidth, kHeight});
  EXPECT_NEAR((lo.x + hi.x) / 2, centre.x, 2);
  EXPECT_NEAR((lo.y + hi.y) / 2, centre.y, 4);
}

TEST_F(GlComponentsTest, ScreenshotOfTheTestSceneIsWrittenWithoutADisplay) {
  // The screenshot makes its own window: release ours first.
  world_->setRenderer(nullptr);
  // The renderer goes before the window, since its GL objects need the window's context to be
  // released.
  renderer_.reset();
  window_.reset();
  const auto path = (std::filesystem::temp_directory_path() / "bh_render_screenshot_test.png").string();
  // Removes a file left by an earlier run, which could otherwise be loaded in place of a new one.
  std::remove(path.c_str());
  ScreenshotOptions options;
  options.path = path;
  options.frames = 2;
  options.size = {160, 90};
  std::string error;
  ASSERT_TRUE(captureTestScene(options, &error)) << error;
  int w = 0, h = 0, n = 0;
  // Asking for four channels fixes the stride at 4 bytes a pixel, whatever the file stores; n only
  // reports the file's own count.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 90);
  // Sky at the top (blue over red), and a busy scene below.
  const unsigned char* top = pixels + (2 * w + w / 2) * 4;
  EXPECT_GT(top[2], top[0]);
  int distinct = 0;
  int last = -1;
  for (int x = 0; x < w; ++x) {
    const unsigned char* p = pixels + ((h * 3 / 5) * w + x) * 4;
    // Packs the three colours into one number for comparing. It can't be negative, so the starting
    // value of -1 makes the first pixel count as a change.
    const int v = p[0] << 16 | p[1] << 8 | p[2];
    // Counts changes from one pixel to the next along row 54, so a colour that comes back later
    // counts again.
    if (v != last) ++distinct;
    last = v;
  }
  EXPECT_GT(distinct, 20);
  stbi_image_free(pixels);
  std::remove(path.c_str());

  // The folder doesn't exist, so the capture has to fail at writing and say so in the error text.
  options.path = "/nonexistent-dir/shot.png";
  EXPECT_FALSE(captureTestScene(options, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(ScreenshotTest, SizesParseStrictly) {
  glm::ivec2 size{0};
  EXPECT_TRUE(parseSize("1280x720", &size));
  EXPECT_EQ(size, glm::ivec2(1280, 720));
  // Covers missing parts, a zero width, a negative height, stray characters before and after, and
  // a width that is too large. "0x10" reads as width 0 and height 10, not as a hexadecimal number.
  for (const char* bad : {"1280", "1280x", "x720", "0x10", "10x-5", "12x34x", "ax720", "99999x10", " 10x10"}) {
    EXPECT_FALSE(parseSize(bad, &size)) << bad;
  }
}

}  // namespace
}  // namespace bh::render::testing
