// Pixels of small scenes rendered offscreen by the GL renderer.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/primitives.h"
#include "tests/platform/render/gl_test_support.h"

namespace bh::render::testing {
namespace {

using glm::ivec2;
using glm::ivec3;
using glm::vec3;
using glm::vec4;

int luminance(ivec3 c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// A light at 60 degrees above the line of sight: the face towards the
// camera gets half the light, and almost no highlight.
RenderFrame litBoxFrame(vec3 albedo) {
  RenderFrame f;
  f.cameras.push_back(lookAtCamera({0, 0, -5}, {0, 0, 0}));
  f.light.enabled = true;
  f.light.direction = -vec3(0.0f, std::sin(glm::radians(60.0f)), -0.5f);
  f.light.color = vec3(1.0f);
  f.light.intensity = 1.0f;
  f.light.castShadows = false;
  f.ambient = vec3(0.2f);
  f.meshes.push_back(drawOf(makeBox(vec3(2.0f)), plainMaterial(vec4(albedo, 1.0f)), glm::mat4(1.0f)));
  return f;
}

TEST_F(GlRendererTest, LitFaceIsAlbedoTimesAmbientPlusDiffuse) {
  const Image image = draw(litBoxFrame({0.8f, 0.2f, 0.4f}));
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  // 0.8 * (0.2 + 0.5) = 0.56, 0.2 * 0.7 = 0.14, 0.4 * 0.7 = 0.28.
  EXPECT_THAT(rgbAt(image, {kWidth / 2, kHeight / 2}), ColorNear(ivec3(143, 36, 71), 4));
  // Beyond the box the camera's clear colour remains.
  EXPECT_THAT(rgbAt(image, {1, 1}), ColorNear(ivec3(0, 0, 0), 0));
}

TEST_F(GlRendererTest, FaceTurnedFromTheLightGetsOnlyAmbient) {
  RenderFrame f = litBoxFrame({1.0f, 1.0f, 1.0f});
  f.light.direction = vec3(0, 0, -1);  // shining at the box's back face
  const Image image = draw(f);
  EXPECT_THAT(rgbAt(image, {kWidth / 2, kHeight / 2}), ColorNear(ivec3(51, 51, 51), 3));
}

TEST_F(GlRendererTest, EmissionAndUnlitMaterialsIgnoreTheLight) {
  RenderFrame f = litBoxFrame({0.0f, 0.0f, 0.0f});
  auto glow = plainMaterial(vec4(0, 0, 0, 1));
  glow->emission = vec3(0.0f, 1.0f, 0.0f);
  f.meshes[0].material = glow;
  EXPECT_THAT(rgbAt(draw(f), {kWidth / 2, kHeight / 2}), ColorNear(ivec3(0, 255, 0), 2));
  f.meshes[0].material = plainMaterial(vec4(0.0f, 0.0f, 1.0f, 1.0f), false);
  f.light.intensity = 0.0f;
  EXPECT_THAT(rgbAt(draw(f), {kWidth / 2, kHeight / 2}), ColorNear(ivec3(0, 0, 255), 1));
}

// A floor, a box floating over it and a light from straight above.
struct ShadowScene {
  RenderFrame frame;
  ivec2 underBox;
  ivec2 openFloor;
};

ShadowScene shadowScene() {
  ShadowScene s;
  RenderFrame& f = s.frame;
  f.cameras.push_back(lookAtCamera({0, 6, -6}, {0, 0, 0}));
  f.light.enabled = true;
  f.light.direction = vec3(0.0f, -1.0f, 0.05f);
  f.light.shadowStrength = 1.0f;
  f.ambient = vec3(0.2f);
  f.meshes.push_back(drawOf(makePlane(10.0f, 1), plainMaterial(vec4(0.8f, 0.8f, 0.8f, 1)), glm::mat4(1.0f)));
  f.meshes.push_back(drawOf(makeBox(vec3(1.5f)), plainMaterial(vec4(0.2f, 0.4f, 0.9f, 1)),
                            glm::translate(glm::mat4(1.0f), vec3(0, 2.0f, 0))));
  s.underBox = projectToPixel(f.cameras[0], {0, 0, 0}, {GlRendererTest::kWidth, GlRendererTest::kHeight});
  s.openFloor = projectToPixel(f.cameras[0], {3, 0, 0}, {GlRendererTest::kWidth, GlRendererTest::kHeight});
  return s;
}

TEST_F(GlRendererTest, ShadowFallsUnderTheBoxOnlyWhenShadowsAreOn) {
  const ShadowScene s = shadowScene();
  struct Case {
    ShadowQuality quality;
    ShadowProjection projection;
    bool shadowed;
  };
  const Case cases[] = {
      {ShadowQuality::Off, ShadowProjection::CloseFit, false},
      {ShadowQuality::Low, ShadowProjection::CloseFit, true},
      {ShadowQuality::Medium, ShadowProjection::CloseFit, true},
      {ShadowQuality::High, ShadowProjection::StableFit, true},
      {ShadowQuality::Ultra, ShadowProjection::StableFit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.quality));
    QualitySettings q;
    q.shadows = c.quality;
    q.shadowProjection = c.projection;
    renderer_->setQuality(q);
    const Image image = draw(s.frame);
    const int lit = luminance(rgbAt(image, s.openFloor));
    const int under = luminance(rgbAt(image, s.underBox));
    EXPECT_NEAR(lit, 244, 8);  // 0.8 * (0.2 + ~1)
    if (c.shadowed) {
      EXPECT_NEAR(under, 41, 8);  // ambient only: 0.8 * 0.2
      EXPECT_GT(renderer_->stats().shadowCasterDraws, 0);
    } else {
      EXPECT_NEAR(under, lit, 3);
      EXPECT_EQ(renderer_->stats().shadowCasterDraws, 0);
    }
  }
}

TEST_F(GlRendererTest, NoShadowWithoutALightOrWhenTheCasterOptsOut) {
  ShadowScene s = shadowScene();
  renderer_->setQuality(QualitySettings{});  // medium shadows
  s.frame.meshes[1].castShadows = false;
  const Image image = draw(s.frame);
  EXPECT_NEAR(luminance(rgbAt(image, s.underBox)), luminance(rgbAt(image, s.openFloor)), 3);
}

TEST_F(GlRendererTest, ALightsOwnShadowQualityAppliesUnlessShadowsAreOff) {
  ShadowScene s = shadowScene();
  struct Case {
    ShadowQuality setting;
    std::optional<ShadowQuality> light;
    bool shadowed;
  };
  const Case cases[] = {
      {ShadowQuality::Medium, ShadowQuality::Low, true},
      {ShadowQuality::Low, ShadowQuality::Ultra, true},
      {ShadowQuality::Medium, ShadowQuality::Off, false},
      {ShadowQuality::Off, ShadowQuality::High, false},
  };
  for (const Case& c : cases) {
    QualitySettings q;
    q.shadows = c.setting;
    renderer_->setQuality(q);
    s.frame.light.shadowResolution = c.light;
    const Image image = draw(s.frame);
    const int gap = luminance(rgbAt(image, s.openFloor)) - luminance(rgbAt(image, s.underBox));
    EXPECT_EQ(gap > 100, c.shadowed) << static_cast<int>(c.setting) << " / " << static_cast<int>(*c.light);
  }
}

// A red box on the left half of the view against black: the edge is sharp at
// full resolution and smeared over several pixels when the scene is
// rendered smaller and scaled up.
int blurredPixelsAcrossEdge(const Image& image) {
  int mixed = 0;
  const int y = image.height / 2;
  for (int x = 0; x < image.width; ++x) {
    const int r = image.pixel(x, y)[0];
    if (r > 12 && r < 243) ++mixed;
  }
  return mixed;
}

RenderFrame edgeFrame() {
  RenderFrame f;
  CameraView c = lookAtCamera({0, 0, -5}, {0, 0, 0});
  c.orthographic = true;
  c.orthographicSize = 1.0f;
  f.cameras.push_back(c);
  // Unlit, so the only non-pure pixels come from the edge. Slightly off the
  // pixel grid so the edge always falls inside a pixel.
  f.meshes.push_back(drawOf(makeBox(vec3(2.0f)), plainMaterial(vec4(1, 0, 0, 1), false),
                            glm::translate(glm::mat4(1.0f), vec3(-1.0137f, 0, 0))));
  return f;
}

TEST_F(GlRendererTest, RenderScaleRendersSmallerAndScalesUp) {
  const RenderFrame f = edgeFrame();
  const Image full = draw(f);
  EXPECT_EQ(renderer_->renderSize(), ivec2(kWidth, kHeight));
  EXPECT_LE(blurredPixelsAcrossEdge(full), 1);

  renderer_->setRenderScale(0.25f);
  const Image quarter = draw(f);
  EXPECT_EQ(renderer_->renderSize(), ivec2(kWidth / 4, kHeight / 4));
  EXPECT_EQ(quarter.width, kWidth);  // still delivered at window size
  EXPECT_GE(blurredPixelsAcrossEdge(quarter), 3);
  // The left half is still red, the right half black.
  EXPECT_GT(quarter.pixel(2, kHeight / 2)[0], 240);
  EXPECT_LT(quarter.pixel(kWidth - 3, kHeight / 2)[0], 10);

  renderer_->setRenderScale(1.0f);
  renderer_->setRenderResolution({12, 8});  // an eighth, as a fixed size
  draw(f);
  EXPECT_EQ(renderer_->renderSize(), ivec2(12, 8));
  // A render size of another shape still shows the scene in the window's
  // proportions: an edge at x = 0.75 of a view 3 units wide lands at 75 %.
  RenderFrame shifted = f;
  shifted.meshes[0].model = glm::translate(glm::mat4(1.0f), vec3(-0.25f, 0, 0));
  renderer_->setRenderResolution({40, 10});
  const Image squeezed = draw(shifted);
  EXPECT_GT(squeezed.pixel(kWidth * 70 / 100, kHeight / 2)[0], 200);
  EXPECT_LT(squeezed.pixel(kWidth * 80 / 100, kHeight / 2)[0], 50);
  renderer_->setRenderResolution({0, 0});
  EXPECT_EQ(renderer_->renderSize(), ivec2(kWidth, kHeight));
}

TEST_F(GlRendererTest, MultisamplingSoftensTriangleEdges) {
  RenderFrame f = edgeFrame();
  // Rotated 30 degrees, the box edge crosses pixels at an angle.
  f.meshes[0].model = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), vec3(0, 0, 1));
  const auto countMixed = [&](int samples) {
    QualitySettings q;
    q.msaaSamples = samples;
    renderer_->setQuality(q);
    const Image image = draw(f);
    int mixed = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
      if (image.rgba[i] > 12 && image.rgba[i] < 243) ++mixed;
    }
    return mixed;
  };
  EXPECT_EQ(countMixed(0), 0);
  for (int samples : {2, 4, 8}) {
    SCOPED_TRACE(samples);
    EXPECT_GT(countMixed(samples), 20);
    // Drivers cap the count (llvmpipe at 4): the highest supported one is used.
    EXPECT_GE(renderer_->quality().msaaSamples, 2);
    EXPECT_LE(renderer_->quality().msaaSamples, samples);
  }
}

TEST_F(GlRendererTest, LayeredCamerasDrawTheirOwnLayersInDepthOrder) {
  constexpr int kWeaponLayer = 8;
  RenderFrame f;
  // The weapon camera comes first in the list but has the higher depth.
  CameraView weapon = lookAtCamera({0, 0, -5}, {0, 0, 0});
  weapon.depth = 1;
  weapon.clear = ClearFlags::DepthOnly;
  weapon.cullingMask = 1u << kWeaponLayer;
  CameraView player = lookAtCamera({0, 0, -5}, {0, 0, 0});
  player.depth = 0;
  player.cullingMask = ~(1u << kWeaponLayer);
  player.clearColor = {0, 0, 1, 1};
  f.cameras = {weapon, player};
  // A wall on the default layer in front of the gun: the gun must still show,
  // because its camera clears depth before drawing.
  f.meshes.push_back(drawOf(makeBox(vec3(3.0f, 3.0f, 0.1f)), plainMaterial(vec4(1, 0, 0, 1), false),
                            glm::translate(glm::mat4(1.0f), vec3(0, 0, -3))));
  f.meshes.push_back(drawOf(makeBox(vec3(0.5f)), plainMaterial(vec4(0, 1, 0, 1), false), glm::mat4(1.0f),
                            kWeaponLayer));
  const Image image = draw(f);
  EXPECT_THAT(rgbAt(image, {kWidth / 2, kHeight / 2}), ColorNear(ivec3(0, 255, 0), 1));  // gun over wall
  const ivec2 wallOnly = projectToPixel(player, {1.2f, 0, -3}, {kWidth, kHeight});
  EXPECT_THAT(rgbAt(image, wallOnly), ColorNear(ivec3(255, 0, 0), 1));
  EXPECT_THAT(rgbAt(image, {0, 0}), ColorNear(ivec3(0, 0, 255), 1));  // the player camera's clear colour
  EXPECT_EQ(renderer_->stats().cameras, 2);
  EXPECT_EQ(renderer_->stats().meshDraws, 2);  // each camera drew only its own layer
}

TEST_F(GlRendererTest, ViewportRectLimitsACameraToItsPartOfTheScreen) {
  RenderFrame f;
  CameraView left = lookAtCamera({0, 0, -5}, {0, 0, 0});
  left.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
  left.clearColor = {1, 1, 0, 1};
  f.cameras.push_back(left);
  const Image image = draw(f);
  EXPECT_THAT(rgbAt(image, {kWidth / 4, kHeight / 2}), ColorNear(ivec3(255, 255, 0), 0));
  EXPECT_THAT(rgbAt(image, {3 * kWidth / 4, kHeight / 2}), ColorNear(ivec3(0, 0, 0), 0));
}

TEST_F(GlRendererTest, TransparentMaterialsBlendOverOpaqueOnes) {
  RenderFrame f = edgeFrame();
  f.meshes.clear();
  f.meshes.push_back(drawOf(makeBox(vec3(3.0f, 3.0f, 0.1f)), plainMaterial(vec4(0, 0, 1, 1), false),
                            glm::translate(glm::mat4(1.0f), vec3(0, 0, 1))));
  auto glass = plainMaterial(vec4(1, 0, 0, 0.5f), false);
  glass->blend = BlendMode::Transparent;
  // Submitted first, drawn after the opaque wall behind it.
  f.meshes.insert(f.meshes.begin(), drawOf(makeBox(vec3(3.0f, 3.0f, 0.1f)), glass, glm::mat4(1.0f)));
  EXPECT_THAT(rgbAt(draw(f), {kWidth / 2, kHeight / 2}), ColorNear(ivec3(128, 0, 127), 2));
}

// A 2 x 1 texture, left texel red and right texel blue, stretched over a
// quad that fills the view.
RenderFrame texturedQuadFrame(TexturePtr texture, glm::vec2 offset) {
  RenderFrame f = edgeFrame();
  auto m = plainMaterial(vec4(1.0f), false);
  m->texture = std::move(texture);
  m->textureOffset = offset;
  f.meshes.clear();
  f.meshes.push_back(drawOf(makeQuad(4.0f, 4.0f), m, glm::mat4(1.0f)));
  return f;
}

TEST_F(GlRendererTest, TextureOffsetScrollsTheTexture) {
  auto t = std::make_shared<Texture>(2, 1);
  t->setPixel(0, 0, 255, 0, 0);
  t->setPixel(1, 0, 0, 0, 255);
  t->filtering = false;
  t->mipmaps = false;
  const ivec2 leftSide{kWidth / 2 - 10, kHeight / 2};
  EXPECT_THAT(rgbAt(draw(texturedQuadFrame(t, {0.0f, 0.0f})), leftSide), ColorNear(ivec3(255, 0, 0), 0));
  // Half a texture along u swaps the halves, as a scrolling track does.
  EXPECT_THAT(rgbAt(draw(texturedQuadFrame(t, {0.5f, 0.0f})), leftSide), ColorNear(ivec3(0, 0, 255), 0));
  // Changing the pixels in place shows after markChanged().
  t->setPixel(0, 0, 0, 255, 0);
  t->markChanged();
  EXPECT_THAT(rgbAt(draw(texturedQuadFrame(t, {0.0f, 0.0f})), leftSide), ColorNear(ivec3(0, 255, 0), 0));
}

TEST_F(GlRendererTest, MipmapLimitDropsTheFinestLevels) {
  // A one-texel checkerboard drawn at about one texel per pixel: sharp from
  // the full level, an even grey from any smaller one.
  constexpr int kSize = 64;
  auto t = std::make_shared<Texture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t v = ((x + y) & 1) ? 255 : 0;
      t->setPixel(x, y, v, v, v);
    }
  }
  RenderFrame f = texturedQuadFrame(t, {0, 0});
  // The ortho view is 2 units high over 64 pixels: a 2-unit quad is 64 texels on 64 pixels.
  f.meshes[0].mesh = makeQuad(2.0f, 2.0f);
  const auto contrast = [&](int limit) {
    QualitySettings q;
    q.mipmapLimit = limit;
    renderer_->setQuality(q);
    const Image image = draw(f);
    int lo = 255, hi = 0;
    for (int x = kWidth / 2 - 8; x < kWidth / 2 + 8; ++x) {
      const int v = image.pixel(x, kHeight / 2)[0];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return hi - lo;
  };
  EXPECT_GT(contrast(0), 150);
  for (int limit : {1, 2, 3}) EXPECT_LT(contrast(limit), 40) << limit;
  QualitySettings q;
  q.mipmapLimit = 9;
  renderer_->setQuality(q);
  EXPECT_EQ(renderer_->quality().mipmapLimit, 3);
}

TEST_F(GlRendererTest, AnisotropicFilteringKeepsDetailOnGrazingSurfaces) {
  // Fine stripes across a floor seen at a grazing angle: plain trilinear
  // filtering blurs them to grey in the distance, anisotropic keeps them.
  constexpr int kSize = 256;
  auto t = std::make_shared<Texture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t v = (x / 2) % 2 ? 255 : 0;
      t->setPixel(x, y, v, v, v);
    }
  }
  RenderFrame f;
  f.cameras.push_back(lookAtCamera({0, 0.6f, -2}, {0, 0, 6}));
  auto m = plainMaterial(vec4(1.0f), false);
  m->texture = t;
  m->textureScale = {4.0f, 4.0f};
  f.meshes.push_back(drawOf(makePlane(16.0f, 1), m, glm::mat4(1.0f)));
  const auto contrast = [&](bool anisotropic) {
    QualitySettings q;
    q.anisotropic = anisotropic;
    renderer_->setQuality(q);
    const Image image = draw(f);
    const int y = kHeight / 2 + 16;  // far along the floor, below the horizon
    int lo = 255, hi = 0;
    for (int x = kWidth / 4; x < 3 * kWidth / 4; ++x) {
      lo = std::min(lo, int(image.pixel(x, y)[0]));
      hi = std::max(hi, int(image.pixel(x, y)[0]));
    }
    return hi - lo;
  };
  const int plain = contrast(false), sharp = contrast(true);
  EXPECT_TRUE(renderer_->quality().anisotropic);
  EXPECT_GT(sharp, plain + 60) << "plain " << plain << ", anisotropic " << sharp;
}

TEST_F(GlRendererTest, MeshesOutsideTheViewAreCulled) {
  RenderFrame f = litBoxFrame({1, 1, 1});
  f.meshes.push_back(drawOf(makeBox(), plainMaterial(vec4(1)), glm::translate(glm::mat4(1.0f), vec3(0, 0, -50))));
  f.meshes.push_back(drawOf(makeBox(), plainMaterial(vec4(1)), glm::translate(glm::mat4(1.0f), vec3(40, 0, 0))));
  draw(f);
  EXPECT_EQ(renderer_->stats().meshDraws, 1);
}

TEST_F(GlRendererTest, BillboardsAndLinesAreDrawnFacingTheCamera) {
  RenderFrame f = edgeFrame();
  f.meshes.clear();
  BillboardBatch batch;
  batch.billboards.push_back({vec3(0.5f, 0, 0), glm::vec2(0.4f), 45.0f, vec4(0, 1, 0, 1)});
  f.billboards.push_back(batch);
  LineDraw line;
  line.points = {vec3(-2, -0.5f, 0), vec3(2, -0.5f, 0)};
  line.startWidth = line.endWidth = 0.2f;
  line.startColor = line.endColor = vec4(1, 0, 1, 1);
  f.lines.push_back(line);
  const Image image = draw(f);
  const CameraView& c = f.cameras[0];
  EXPECT_THAT(rgbAt(image, projectToPixel(c, {0.5f, 0, 0}, {kWidth, kHeight})), ColorNear(ivec3(0, 255, 0), 1));
  EXPECT_THAT(rgbAt(image, projectToPixel(c, {-1.0f, -0.5f, 0}, {kWidth, kHeight})), ColorNear(ivec3(255, 0, 255), 1));
  EXPECT_THAT(rgbAt(image, projectToPixel(c, {-1.0f, 0.5f, 0}, {kWidth, kHeight})), ColorNear(ivec3(0, 0, 0), 0));
  EXPECT_EQ(renderer_->stats().billboards, 1);
  EXPECT_EQ(renderer_->stats().lines, 1);
}

}  // namespace
}  // namespace bh::render::testing
