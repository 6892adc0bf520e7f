// Interface draw lists through the GL renderer: placement, colour, clipping,
// glyph (single-channel) textures, world-space lists and bad input.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/primitives.h"
#include "tests/platform/render/gl_test_support.h"

namespace bh::render::testing {
namespace {

using glm::ivec3;
using glm::vec2;
using glm::vec4;

// Appends an axis-aligned quad in pixels to `list` as one batch.
void addQuad(UiDrawList& list, float x, float y, float w, float h, vec4 color, TextureId texture = kWhiteTexture,
             ClipRect clip = {}) {
  // Indices count from the start of the whole list, so the base is read before the four corners go
  // in. A second quad starts at base 4 and gets indices 4, 5, 6 and 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  list.vertices.push_back({{x, y}, {0, 0}, color});
  list.vertices.push_back({{x + w, y}, {1, 0}, color});
  list.vertices.push_back({{x + w, y + h}, {1, 1}, color});
  list.vertices.push_back({{x, y + h}, {0, 1}, color});
  UiBatch batch;
  batch.texture = texture;
  // Must be read before the six indices are inserted below; the second quad's batch then starts at
  // 6, not 12.
  batch.firstIndex = static_cast<std::uint32_t>(list.indices.size());
  batch.indexCount = 6;
  batch.clip = clip;
  // Whatever texture other than the white one is passed is marked as coverage, so this helper
  // suits single-channel textures only.
  batch.alphaTexture = texture != kWhiteTexture;
  list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  list.batches.push_back(batch);
}

ivec3 at(const Image& image, int x, int y) { return rgbAt(image, {x, y}); }

// Holds a camera but no meshes, and leaves the clear colour at its default, which the tests expect
// to read back as black.
RenderFrame blackScreen() {
  RenderFrame f;
  f.cameras.push_back(lookAtCamera({0, 0, -5}, {0, 0, 0}));
  return f;
}

TEST_F(GlRendererTest, ScreenQuadCoversExactlyItsPixelsFromTheTopLeft) {
  UiDrawList list;
  addQuad(list, 10, 5, 20, 8, vec4(1, 0.5f, 0, 1));
  renderer_->submitUi(list);
  const Image image = draw(blackScreen());
  // The quad spans columns 10 to 29 and rows 5 to 12, since 10 + 20 and 5 + 8 are the first pixels
  // outside. Green 0.5 becomes 127.5 of 255 and reads back as 128.
  EXPECT_EQ(at(image, 10, 5), ivec3(255, 128, 0));
  EXPECT_EQ(at(image, 29, 12), ivec3(255, 128, 0));
  EXPECT_EQ(at(image, 9, 5), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 30, 5), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 10, 4), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 10, 13), ivec3(0, 0, 0));
  EXPECT_EQ(renderer_->stats().uiLists, 1);
  // Lists are for one frame only.
  EXPECT_EQ(at(draw(blackScreen()), 15, 8), ivec3(0, 0, 0));
}

TEST_F(GlRendererTest, FullyTransparentQuadsAreSkippedWithoutShiftingTheOthers) {
  UiDrawList list;
  addQuad(list, 0, 0, kWidth, kHeight, vec4(1, 1, 1, 0));  // a hidden full-screen panel
  // This quad's indices start at 4, behind the hidden panel's corners. Leaving the panel out must
  // not change which vertices or index range the later batches use.
  addQuad(list, 10, 5, 20, 8, vec4(1, 0.5f, 0, 1));
  addQuad(list, 40, 5, 10, 10, vec4(0, 0, 1, 0));           // faded out
  addQuad(list, 40, 20, 10, 10, vec4(0, 1, 0, 1));
  renderer_->submitUi(list);
  const Image image = draw(blackScreen());
  EXPECT_EQ(at(image, 2, 40), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 15, 8), ivec3(255, 128, 0));
  EXPECT_EQ(at(image, 45, 8), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 45, 25), ivec3(0, 255, 0));
  EXPECT_EQ(at(image, 39, 25), ivec3(0, 0, 0));
}

TEST_F(GlRendererTest, ScreenListsDrawOverTheSceneAtWindowResolutionInSortOrder) {
  RenderFrame f = blackScreen();
  f.cameras[0].clearColor = {0, 0, 1, 1};
  // At a quarter of the resolution, window columns 12 to 15 would share one pixel, and the red
  // edge between 14 and 15 checked below would be lost.
  renderer_->setRenderScale(0.25f);  // the interface stays sharp
  UiDrawList top, bottom;
  addQuad(top, 20, 20, 10, 10, vec4(0, 1, 0, 1));
  top.sortOrder = 5;
  addQuad(bottom, 15, 15, 20, 20, vec4(1, 0, 0, 1));
  bottom.sortOrder = -1;
  // Submitted in the opposite order to sortOrder: drawn as submitted, the larger red quad would
  // cover the green one.
  renderer_->submitUi(top);
  renderer_->submitUi(bottom);
  const Image image = draw(f);
  EXPECT_EQ(at(image, 20, 20), ivec3(0, 255, 0));
  EXPECT_EQ(at(image, 19, 20), ivec3(255, 0, 0));
  EXPECT_EQ(at(image, 14, 20), ivec3(0, 0, 255));
}

TEST_F(GlRendererTest, ClipRectangleCutsABatch) {
  UiDrawList list;
  ClipRect clip;
  clip.enabled = true;
  clip.x = 20;
  clip.y = 10;
  clip.width = 10;
  clip.height = 6;
  addQuad(list, 0, 0, 60, 40, vec4(1, 1, 1, 1), kWhiteTexture, clip);
  // Lies wholly outside columns 20 to 29, so a clip left on from the batch before would make it
  // vanish.
  addQuad(list, 70, 0, 10, 10, vec4(0, 1, 0, 1));  // the next batch is not clipped
  renderer_->submitUi(list);
  const Image image = draw(blackScreen());
  EXPECT_EQ(at(image, 20, 10), ivec3(255, 255, 255));
  EXPECT_EQ(at(image, 29, 15), ivec3(255, 255, 255));
  EXPECT_EQ(at(image, 19, 10), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 30, 10), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 20, 9), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 20, 16), ivec3(0, 0, 0));
  EXPECT_EQ(at(image, 75, 5), ivec3(0, 255, 0));
}

TEST_F(GlRendererTest, StraightAlphaBlendsAndGlyphTexturesAreCoverage) {
  // A 2 x 1 single-channel texture: full coverage left, none right.
  const std::uint8_t coverage[2] = {255, 0};
  const TextureId glyphs = renderer_->createTexture(2, 1, TextureFormat::R8, coverage, false);
  ASSERT_NE(glyphs, 0u);
  EXPECT_EQ(renderer_->textureSize(glyphs), glm::ivec2(2, 1));
  UiDrawList list;
  addQuad(list, 0, 0, 40, 10, vec4(1, 0, 0, 0.5f));  // half-transparent red over black
  // Over 40 pixels the two texel centres fall near x = 10 and x = 30. The samples at 5 and 35 lie
  // outside that span, clear of any blending between the two.
  addQuad(list, 0, 20, 40, 10, vec4(0, 1, 1, 1), glyphs);
  renderer_->submitUi(list);
  const Image image = draw(blackScreen());
  EXPECT_NEAR(at(image, 5, 5).r, 128, 2);
  EXPECT_EQ(at(image, 5, 25), ivec3(0, 255, 255));  // coverage 1: the vertex colour
  EXPECT_EQ(at(image, 35, 25), ivec3(0, 0, 0));     // coverage 0: nothing

  // Updating a sub-rectangle changes what is drawn; out-of-range updates are refused.
  const std::uint8_t full = 255;
  EXPECT_TRUE(renderer_->updateTexture(glyphs, 1, 0, 1, 1, &full));
  // Starting at x = 1 with width 2 ends at 3, past the texture's width of 2. The source does hold
  // two bytes, so only the target range is wrong.
  EXPECT_FALSE(renderer_->updateTexture(glyphs, 1, 0, 2, 1, coverage));
  EXPECT_FALSE(renderer_->updateTexture(glyphs + 100, 0, 0, 1, 1, &full));
  // The list names its texture by id, so it can be submitted again unchanged and picks up the new
  // texel.
  renderer_->submitUi(list);
  EXPECT_EQ(at(draw(blackScreen()), 35, 25), ivec3(0, 255, 255));

  renderer_->destroyTexture(glyphs);
  EXPECT_EQ(renderer_->textureSize(glyphs), glm::ivec2(0, 0));
  EXPECT_EQ(renderer_->createTexture(0, 4, TextureFormat::RGBA8, nullptr, true), 0u);
}

TEST_F(GlRendererTest, MalformedListsAreDroppedWhole) {
  UiDrawList list;
  addQuad(list, 0, 0, 40, 40, vec4(1));
  UiDrawList badIndex = list;
  // Only vertices 0 to 3 exist. The bad index sits in the first triangle; the second is still
  // valid, yet nothing of the list may appear.
  badIndex.indices[2] = 99;
  UiDrawList badRange = list;
  // The list holds six indices, so this batch would read six past the end.
  badRange.batches[0].indexCount = 12;
  renderer_->submitUi(badIndex);
  renderer_->submitUi(badRange);
  const Image image = draw(blackScreen());
  EXPECT_EQ(at(image, 10, 10), ivec3(0, 0, 0));
  EXPECT_EQ(renderer_->stats().uiLists, 0);
}

TEST_F(GlRendererTest, WorldSpaceListIsHiddenBehindNearerGeometry) {
  // A canvas of 4 x 4 units facing the camera at z = 2; a small opaque box
  // at z = 0 stands in front of its centre.
  RenderFrame f = blackScreen();
  f.meshes.push_back(drawOf(makeBox(glm::vec3(0.6f)), plainMaterial(vec4(0, 0, 1, 1), false), glm::mat4(1.0f)));
  UiDrawList canvas;
  canvas.worldSpace = true;
  // The quad's corner is its origin, so moving it by -2 in x and y centres the canvas on the
  // camera's axis. It is 7 units from the camera, the box's centre 5.
  canvas.model = glm::translate(glm::mat4(1.0f), glm::vec3(-2, -2, 2));
  addQuad(canvas, 0, 0, 4, 4, vec4(1, 1, 0, 1));
  renderer_->submitUi(canvas);
  const Image image = draw(f);
  EXPECT_EQ(at(image, kWidth / 2, kHeight / 2), ivec3(0, 0, 255));
  // A point on the canvas well to the side of the box, projected through the camera so that the
  // check needs no fixed pixel.
  const glm::ivec2 side = projectToPixel(f.cameras[0], {1.5f, 0, 2}, {kWidth, kHeight});
  EXPECT_EQ(rgbAt(image, side), ivec3(255, 255, 0));

  // A camera that does not draw the interface layer does not show it.
  f.cameras[0].cullingMask = 1u;
  // Submitted afresh because the earlier draw used the list up; without this the pixel would be
  // black whatever the mask did.
  renderer_->submitUi(canvas);
  EXPECT_EQ(rgbAt(draw(f), side), ivec3(0, 0, 0));
}

}  // namespace
}  // namespace bh::render::testing
