/*
 * Computes the HUD's pictures pixel by pixel and uploads them as RGBA textures. The shape
 * functions are pure arithmetic on coordinates; the two sprite functions sample them at pixel
 * centres, write the result into the alpha channel and keep the finished sprites in a per-context
 * cache. That cache belongs to one renderer and starts afresh when the context has another.
 */
#include "ui/hud_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/context.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace bh {

namespace {

constexpr int kSize = 64;
constexpr float kRadius = 14.f;    // corner radius of the rounded frames, pixels
constexpr float kLine = 4.f;       // outline thickness
constexpr float kBracket = 20.f;   // length of a corner bracket's arms
// Has to stay above kRadius (14) and kBracket (20), so that the rounded corners and the bracket
// arms lie wholly in the unstretched part.
constexpr float kBorder = 22.f;    // unstretched border of the sliced sprite

// Signed distance from a point to a rounded square of side `size` with corner
// radius `r` (negative inside), measured at pixel centres.
float roundedDistance(float px, float py, float size, float r) {
  // For size 64 and radius 14, the centre gives q = -18 on both axes and a distance of -18 - 14 =
  // -32. The middle of the right edge gives qx = 14 and a distance of 0. The corner pixel at
  // (63.5, 63.5) gives 13.5 on both axes, so 19.1 - 14 = 5.1, which is outside.
  const float half = size * 0.5f;
  const float qx = std::abs(px - half) - (half - r);
  const float qy = std::abs(py - half) - (half - r);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Anti-aliased coverage of "distance <= 0".
float inside(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

struct HudSprites {
  render::Renderer* renderer = nullptr;
  std::vector<ui::Sprite> frames;
  std::optional<ui::Sprite> blood;
};

// The cache for the context's current renderer (emptied when it changed).
HudSprites* sprites(engine::GameContext& context) {
  render::Renderer* renderer = render::RenderWorld::of(context).renderer();
  if (!renderer) return nullptr;
  HudSprites& cache = context.state<HudSprites>();
  // Texture handles mean something only to the renderer that made them, so frames and blood are
  // dropped together.
  if (cache.renderer != renderer) cache = HudSprites{renderer, {}, std::nullopt};
  return &cache;
}

}  // namespace

float buttonFrameCoverage(int frame, int x, int y, int size) {
  const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
  const float s = static_cast<float>(size);
  switch (frame) {
    case 0:
      return inside(roundedDistance(px, py, s, kRadius));
    case 1: {
      const float d = roundedDistance(px, py, s, kRadius);
      // Keeps the band where d runs from -kLine to 0: d = -2 gives 1, while d = -10 gives
      // inside(6) = 0 and leaves the middle open.
      return std::min(inside(d), inside(-d - kLine));
    }
    case 2: {
      const float edge = std::min({px, py, s - px, s - py});
      // Pixel centres lie at 0.5, 1.5 and so on, so 3.5 passes and 4.5 fails: the line is exactly
      // 4 pixels wide and needs no smoothing.
      return edge <= kLine ? 1.f : 0.f;
    }
    default: {
      // Corner brackets: the square outline only near the corners.
      const float edge = std::min({px, py, s - px, s - py});
      const bool nearCornerX = px < kBracket || s - px < kBracket;
      const bool nearCornerY = py < kBracket || s - py < kBracket;
      return edge <= kLine && nearCornerX && nearCornerY ? 1.f : 0.f;
    }
  }
}

std::vector<ui::Sprite> buttonFrameSprites(engine::GameContext& context) {
  HudSprites* cache = sprites(context);
  if (!cache) return {};
  if (!cache->frames.empty()) return cache->frames;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(kSize * kSize * 4));
  for (int frame = 0; frame < kButtonFrameCount; ++frame) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float c = buttonFrameCoverage(frame, x, y, kSize);
        std::uint8_t* p = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
        // White everywhere, even at zero alpha, so the image's tint sets the colour and filtering
        // brings no dark fringe to the edges.
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(c * 255.f));
      }
    ui::Sprite sprite;
    sprite.texture =
        cache->renderer->createTexture(kSize, kSize, render::TextureFormat::RGBA8, pixels.data(), true);
    if (sprite.texture == render::kWhiteTexture) return {};
    sprite.size = {kSize, kSize};
    sprite.border = {kBorder, kBorder, kBorder, kBorder};
    cache->frames.push_back(sprite);
  }
  return cache->frames;
}

float screenBloodAlpha(float u, float v) {
  // Distance from the centre on an ellipse that touches the screen's edges.
  const float dx = (u - 0.5f) * 2.f, dy = (v - 0.5f) * 2.f;
  const float r = std::sqrt(dx * dx + dy * dy);
  // Clear up to r = 0.45 and full from 1.25. The middle of a screen edge has r = 1, so t = 0.6875
  // and the alpha is about 0.77; a corner has r = 1.41 and reaches 1.
  const float t = std::clamp((r - 0.45f) / (1.25f - 0.45f), 0.f, 1.f);
  // The cubic is flat at both ends, so no ring shows where the blood starts or saturates.
  return t * t * (3.f - 2.f * t);
}

std::optional<ui::Sprite> screenBloodSprite(engine::GameContext& context) {
  HudSprites* cache = sprites(context);
  if (!cache) return std::nullopt;
  if (cache->blood) return cache->blood;
  constexpr int kW = 128, kH = 72;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(kW * kH * 4));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float a = screenBloodAlpha((static_cast<float>(x) + 0.5f) / kW, (static_cast<float>(y) + 0.5f) / kH);
      std::uint8_t* p = &pixels[static_cast<size_t>((y * kW + x) * 4)];
      p[0] = 150;
      p[1] = 8;
      p[2] = 6;
      // Peaks at 235 of 255, so the scene shows through a little even in the corners.
      p[3] = static_cast<std::uint8_t>(std::lround(a * 235.f));
    }
  ui::Sprite sprite;
  sprite.texture = cache->renderer->createTexture(kW, kH, render::TextureFormat::RGBA8, pixels.data(), true);
  // Nothing is cached in this case, so the next call tries again.
  if (sprite.texture == render::kWhiteTexture) return std::nullopt;
  sprite.size = {kW, kH};
  cache->blood = sprite;
  return sprite;
}

}  // namespace bh
