// The game's procedural materials: every resource path the game loads is
// there, colours match the player-colour table, camouflages differ from one
// another, tile without seams and come out the same every time.
#include <gtest/gtest.h>

#include <cmath>

#include "content/textures/game_materials.h"
#include "platform/engine/context.h"
#include "platform/render/material_library.h"
#include "platform/render/render_world.h"

namespace bh::content {
namespace {

using render::MaterialLibrary;
using render::Texture;

glm::vec3 meanColour(const Texture& t) {
  glm::dvec3 sum(0.0);
  for (std::size_t i = 0; i < t.pixels().size(); i += 4) sum += glm::dvec3(t.pixels()[i], t.pixels()[i + 1], t.pixels()[i + 2]);
  return glm::vec3(sum / (static_cast<double>(t.pixels().size() / 4) * 255.0));
}

double meanDifference(const Texture& a, const Texture& b) {
  double d = 0.0;
  for (std::size_t i = 0; i < a.pixels().size(); ++i) d += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
  return d / static_cast<double>(a.pixels().size());
}

// Mean colour step between column (or row) i and i + 1, wrapping at the edge.
double step(const Texture& t, int i, bool rows) {
  double d = 0.0;
  const int n = rows ? t.height() : t.width();
  const int i2 = (i + 1) % n;
  const auto at = [&](int line, int k, int c) {
    const int x = rows ? k : line, y = rows ? line : k;
    return int(t.pixels()[(y * t.width() + x) * 4 + c]);
  };
  const int length = rows ? t.width() : t.height();
  for (int k = 0; k < length; ++k) {
    for (int c = 0; c < 3; ++c) d += std::abs(at(i, k, c) - at(i2, k, c));
  }
  return d / length;
}

TEST(GameMaterialsTest, EveryPathTheGameLoadsIsRegistered) {
  MaterialLibrary lib;
  registerGameMaterials(lib);
  ASSERT_EQ(camoMaterialPaths().size(), 12u);
  ASSERT_EQ(armMaterialPaths().size(), 8u);
  EXPECT_EQ(camoMaterialPaths()[4], "Weapons/Camos/CamoRed");
  EXPECT_EQ(armMaterialPaths()[5], "ArmMaterials/Cyan");
  for (const auto* list : {&camoMaterialPaths(), &armMaterialPaths(), &otherMaterialPaths()}) {
    for (const std::string& path : *list) {
      const auto m = lib.material(path);
      ASSERT_TRUE(m) << path;
      EXPECT_EQ(m->name, path);
    }
  }
  for (const std::string& path : camoMaterialPaths()) EXPECT_TRUE(lib.material(path)->texture) << path;
  // Through a game context, as the game code finds them.
  engine::GameContext ctx;
  registerGameMaterials(ctx);
  EXPECT_TRUE(render::RenderWorld::of(ctx).materials().hasMaterial("ArmMaterials/Yellow"));
}

TEST(GameMaterialsTest, ArmColoursFollowThePlayerColourTable) {
  MaterialLibrary lib;
  registerGameMaterials(lib);
  const glm::vec3 expected[8] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 0.92f, 0.02f}};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 mean = meanColour(*lib.texture(armMaterialPaths()[i]));
    for (int c = 0; c < 3; ++c) {
      // Full channels stay bright, empty ones stay dark (cloth shading aside).
      if (expected[i][c] > 0.5f) EXPECT_GT(mean[c], 0.75f) << armMaterialPaths()[i] << " channel " << c;
      else EXPECT_LT(mean[c], 0.1f) << armMaterialPaths()[i] << " channel " << c;
    }
  }
}

TEST(GameMaterialsTest, CamouflagesAreDistinctSeamlessAndRepeatable) {
  std::vector<render::TexturePtr> camos;
  for (int i = 0; i < 12; ++i) camos.push_back(makeCamoTexture(i));
  for (int a = 0; a < 12; ++a) {
    for (int b = a + 1; b < 12; ++b) {
      EXPECT_GT(meanDifference(*camos[a], *camos[b]), 8.0) << camoMaterialPaths()[a] << " vs " << camoMaterialPaths()[b];
    }
  }
  // Weapons are UV-mapped with wrapping: the step across the seam must be no
  // much larger than the largest step inside the texture (block edges included).
  for (int i = 0; i < 12; ++i) {
    const Texture& t = *camos[i];
    for (bool rows : {false, true}) {
      const int n = rows ? t.height() : t.width();
      double largest = 0.0;
      for (int k = 0; k + 1 < n; ++k) largest = std::max(largest, step(t, k, rows));
      EXPECT_LE(step(t, n - 1, rows), 1.5 * largest + 2.0) << camoMaterialPaths()[i] << (rows ? " rows" : " columns");
    }
  }
  EXPECT_EQ(makeCamoTexture(7)->pixels(), camos[7]->pixels());
  // Unknown indices use the standard camouflage.
  EXPECT_EQ(makeCamoTexture(12)->pixels(), camos[0]->pixels());
  EXPECT_EQ(makeCamoTexture(-1)->pixels(), camos[0]->pixels());
}

}  // namespace
}  // namespace bh::content
