/*
 * Checks how MeshBuilder turns quads into the vertices, indices and batches of a UiDrawList, and
 * how it clips them on the CPU. The builder writes into the list it was given, so the tests
 * inspect that list directly after adding quads.
 */
#include "platform/ui/mesh_builder.h"

#include <gtest/gtest.h>

namespace bh::ui {
namespace {

// Corners run min-min, min-max, max-max, max-min, with matching texture corners; the clip test
// relies on vertex 0 being the minimum and vertex 2 the maximum.
Quad rectQuad(Rect r, Rect uv = {{0, 0}, {1, 1}}) {
  Quad q;
  q.position = {glm::vec2{r.min.x, r.min.y}, {r.min.x, r.max.y}, {r.max.x, r.max.y}, {r.max.x, r.min.y}};
  q.uv = {glm::vec2{uv.min.x, uv.min.y}, {uv.min.x, uv.max.y}, {uv.max.x, uv.max.y}, {uv.max.x, uv.min.y}};
  return q;
}

TEST(MeshBuilder, MergesQuadsUntilTextureKindOrClipChanges) {
  render::UiDrawList list;
  MeshBuilder b(list);
  b.add(rectQuad({{0, 0}, {1, 1}}), 0, false);
  b.add(rectQuad({{2, 0}, {3, 1}}), 0, false);
  b.add(rectQuad({{4, 0}, {5, 1}}), 7, true);
  b.setScissor({0, 0, 10, 10, true});
  b.add(rectQuad({{6, 0}, {7, 1}}), 7, true);
  ASSERT_EQ(list.batches.size(), 3u);
  // Two merged quads at six indices each; the next batch therefore starts at index 12.
  EXPECT_EQ(list.batches[0].indexCount, 12u);
  EXPECT_EQ(list.batches[1].firstIndex, 12u);
  EXPECT_EQ(list.batches[1].texture, 7u);
  EXPECT_TRUE(list.batches[1].alphaTexture);
  EXPECT_TRUE(list.batches[2].clip.enabled);
  EXPECT_EQ(list.vertices.size(), 16u);
  // Indices stay inside the vertex list.
  for (auto i : list.indices) EXPECT_LT(i, list.vertices.size());
}

TEST(MeshBuilder, CpuClipCutsQuadsAndTheirTextureCoordinates) {
  render::UiDrawList list;
  MeshBuilder b(list);
  Rect clip{{0, 0}, {10, 10}};
  b.setCpuClip(&clip);
  b.add(rectQuad({{5, -10}, {15, 10}}), 0, false);  // right half and bottom half outside
  b.add(rectQuad({{20, 20}, {30, 30}}), 0, false);  // wholly outside: dropped
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_EQ(b.quadCount(), 1u);
  const auto& v = list.vertices;
  EXPECT_EQ(v[0].position, glm::vec2(5, 0));
  EXPECT_EQ(v[2].position, glm::vec2(10, 10));
  // In x, 5 of the 10 units remain, so u ends at 0.5; in y, the first 10 of 20 are cut, so v
  // starts at 0.5.
  EXPECT_FLOAT_EQ(v[0].uv.x, 0);
  EXPECT_FLOAT_EQ(v[0].uv.y, 0.5f);
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(v[2].uv.y, 1);
}

}  // namespace
}  // namespace bh::ui
