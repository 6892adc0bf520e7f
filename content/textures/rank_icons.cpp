#include "content/textures/rank_icons.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/material_library.h"

namespace bh::content {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Signed distances in icon units (the icon spans -0.5..0.5, y up).
float segment(vec2 p, vec2 a, vec2 b) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// A hexagon with a point at the top and bottom, `r` from the centre to a side.
float hexagon(vec2 p, float r) {
  const vec3 k(-0.866025404f, 0.5f, 0.577350269f);
  p = glm::abs(vec2(p.y, p.x));
  p -= 2.0f * std::min(glm::dot(vec2(k.x, k.y), p), 0.0f) * vec2(k.x, k.y);
  p -= vec2(std::clamp(p.x, -k.z * r, k.z * r), r);
  return glm::length(p) * (p.y < 0 ? -1.0f : 1.0f);
}

// A five-pointed star pointing up: outer radius r, inner to outer ratio rf.
float star(vec2 p, float r, float rf) {
  const vec2 k1(0.809016994f, -0.587785252f);
  const vec2 k2(-k1.x, k1.y);
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= r;
  const vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  const float side = p.y * ba.x - p.x * ba.y;
  return glm::length(p - ba * h) * (side < 0 ? -1.0f : 1.0f);
}

// An upward chevron centred at height y.
float chevron(vec2 p, float y) {
  const float halfWidth = 0.035f;
  return std::min(segment(p, {-0.19f, y - 0.075f}, {0.0f, y + 0.055f}),
                  segment(p, {0.0f, y + 0.055f}, {0.19f, y - 0.075f})) -
         halfWidth;
}

struct Look {
  vec3 badge;
  vec3 mark;
  int chevrons = 0;
  int stars = 0;
  bool bigStar = false;
};

Look lookOf(int band) {
  static constexpr vec3 kBronze{0.70f, 0.43f, 0.22f}, kSilver{0.62f, 0.66f, 0.71f}, kGold{0.90f, 0.70f, 0.16f},
      kSteel{0.20f, 0.42f, 0.80f}, kRed{0.70f, 0.10f, 0.12f};
  static constexpr vec3 kWhite{0.97f, 0.97f, 0.94f}, kGoldMark{1.0f, 0.82f, 0.25f};
  if (band < 0 || band >= kRankIconCount) band = 0;
  if (band == 12) return {kRed, kGoldMark, 0, 0, true};
  if (band >= 9) return {kSteel, kWhite, 0, band - 8, false};
  const vec3 tiers[3] = {kBronze, kSilver, kGold};
  return {tiers[band / 3], kWhite, band % 3 + 1, 0, false};
}

// Distance to the band's marks (chevrons or stars).
float marks(vec2 p, const Look& look) {
  float d = 1e9f;
  for (int i = 0; i < look.chevrons; ++i) {
    const float y = 0.08f * static_cast<float>(look.chevrons - 1) - 0.16f * static_cast<float>(i);
    d = std::min(d, chevron(p, y));
  }
  if (look.stars > 0) {
    const float r = look.stars == 1 ? 0.2f : look.stars == 2 ? 0.14f : 0.12f;
    for (int i = 0; i < look.stars; ++i) {
      vec2 c(0, 0);
      if (look.stars == 2) c = {i == 0 ? -0.13f : 0.13f, 0.0f};
      if (look.stars == 3) c = {-0.2f + 0.2f * static_cast<float>(i), i == 1 ? 0.07f : -0.05f};
      d = std::min(d, star(p - c, r, 0.45f));
    }
  }
  if (look.bigStar) d = std::min(d, star(p - vec2(0, 0.02f), 0.3f, 0.42f));
  return d;
}

vec4 over(vec4 under, vec3 colour, float coverage) {
  const float a = coverage + under.a * (1.0f - coverage);
  if (a <= 0.0f) return vec4(0.0f);
  const vec3 c = (colour * coverage + vec3(under) * under.a * (1.0f - coverage)) / a;
  return vec4(c, a);
}

}  // namespace

const std::vector<std::string>& rankIconPaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    for (int i = 0; i < kRankIconCount; ++i) p.push_back("Ranks/Rank" + std::to_string(i));
    return p;
  }();
  return paths;
}

render::TexturePtr makeRankIcon(int band, int size) {
  if (band < 0 || band >= kRankIconCount) band = 0;
  const Look look = lookOf(band);
  auto texture = std::make_shared<render::Texture>(size, size);  // transparent black
  const float pixel = 1.0f / static_cast<float>(size);
  // Coverage of a shape with signed distance d, smoothed over one pixel.
  auto cover = [pixel](float d) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const vec2 p((x + 0.5f) * pixel - 0.5f, 0.5f - (y + 0.5f) * pixel);
      const float badge = hexagon(p, 0.42f);
      if (badge > pixel) continue;  // outside: stays transparent
      const float shade = 1.05f - 0.45f * (0.5f - p.y);  // lighter at the top
      vec4 c(0.0f);
      c = over(c, look.badge * 0.45f, cover(badge));                          // rim
      c = over(c, glm::min(look.badge * shade, vec3(1.0f)), cover(badge + 0.035f));  // face
      // The marks lie well inside the face.
      const float m = std::abs(p.x) < 0.36f && std::abs(p.y) < 0.36f ? marks(p, look) : 1.0f;
      c = over(c, vec3(0.08f), cover(m - 0.018f) * c.a);  // outline of the marks
      c = over(c, look.mark, cover(m) * c.a);
      const vec4 out = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
      texture->setPixel(x, y, static_cast<std::uint8_t>(out.r), static_cast<std::uint8_t>(out.g),
                        static_cast<std::uint8_t>(out.b), static_cast<std::uint8_t>(out.a));
    }
  }
  texture->repeat = false;
  texture->name = rankIconPaths()[static_cast<std::size_t>(band)];
  return texture;
}

void registerRankIcons(render::MaterialLibrary& library) {
  // About 15 ms of drawing, so it is done once per process: the icons are
  // never changed afterwards, and every client's library shares them as
  // materials share textures.
  static const std::vector<render::TexturePtr> icons = [] {
    std::vector<render::TexturePtr> made;
    for (int i = 0; i < kRankIconCount; ++i) made.push_back(makeRankIcon(i));
    return made;
  }();
  for (int i = 0; i < kRankIconCount; ++i)
    library.addTexture(rankIconPaths()[static_cast<std::size_t>(i)], icons[static_cast<std::size_t>(i)]);
}

}  // namespace bh::content
