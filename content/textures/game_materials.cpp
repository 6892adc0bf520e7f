/*
 * Paints textures pixel by pixel from small colour functions, wraps them in materials and
 * registers them under resource paths. A factory such as blotches or solid returns a closure from
 * uv to colour, paint samples it into a texture, and textured or effect builds a material around
 * that. paintedMaterials does this work once and keeps the result, and registerGameMaterials gives
 * a library clones of it. Position alone ties the path lists to the camouflage cases and the arm
 * colours, so both sides must change together.
 */
#include "content/textures/game_materials.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "content/textures/pattern.h"
#include "content/textures/rank_icons.h"
#include "platform/render/render_world.h"

namespace bh::content {
namespace {

using glm::vec2;
using glm::vec3;
using render::BlendMode;
using render::Material;
using render::MaterialPtr;
using render::Texture;
using render::TexturePtr;
using namespace textures;

using Shader = std::function<glm::vec4(vec2 uv)>;

// Samples the shader at pixel centres, so at size 64 u runs from 0.0078 to 0.9922 and never
// reaches 1. Shaders rely on this when they turn uv into a cell number: int(uv.x * 8) stays within
// 0..7.
TexturePtr paint(int size, const Shader& shader) {
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The clamp must come before the byte conversion, because casting a float outside a byte's
      // range is undefined.
      const glm::vec4 c = glm::clamp(shader(vec2((x + 0.5f) / size, (y + 0.5f) / size)), 0.0f, 1.0f);
      // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and 1.0 becomes 255.5, which
      // truncates to 255.
      t->setPixel(x, y, static_cast<std::uint8_t>(c.r * 255.0f + 0.5f), static_cast<std::uint8_t>(c.g * 255.0f + 0.5f),
                  static_cast<std::uint8_t>(c.b * 255.0f + 0.5f), static_cast<std::uint8_t>(c.a * 255.0f + 0.5f));
    }
  }
  return t;
}

glm::vec4 opaque(vec3 c) { return glm::vec4(c, 1.0f); }

// Three-tone blotches from thresholds of fractal noise.
Shader blotches(vec3 base, vec3 mid, vec3 dark, int cells, std::uint32_t seed) {
  // Captures by value, because the closure runs after this function has returned.
  return [=](vec2 uv) {
    const float n = fractalNoise(uv, cells, 3, seed);
    // The shifted position and the other seed keep this mask from following the first one.
    const float m = fractalNoise(uv + vec2(0.37f, 0.71f), cells, 3, seed + 7);
    vec3 c = base;
    if (n > 0.55f) c = mid;
    // Tested last, so dark wins where both masks pass: n = 0.6 with m = 0.7 gives dark, not mid.
    if (m > 0.62f) c = dark;
    return opaque(c * (0.94f + 0.06f * valueNoise(uv, 32, seed + 3)));
  };
}

// A nearly solid colour with a fine grain, so it still reads as a surface.
Shader solid(vec3 colour, std::uint32_t seed) {
  // The grain scales the colour by 0.9 to 1.0, so it darkens the given colour but never brightens
  // it.
  return [=](vec2 uv) { return opaque(colour * (0.9f + 0.1f * fractalNoise(uv, 16, 3, seed))); };
}

// The case numbers are positions in camoMaterialPaths. Index 0 has no case of its own and takes
// the default, as an unknown index would.
Shader camoShader(int index) {
  switch (index) {
    case 1:  // light: pale greys
      return blotches(vec3(0.72f, 0.72f, 0.70f), vec3(0.60f, 0.61f, 0.60f), vec3(0.48f, 0.49f, 0.49f), 4, 11);
    case 2:  // first snow: white with cold grey patches
      return blotches(vec3(0.93f, 0.95f, 0.97f), vec3(0.75f, 0.79f, 0.84f), vec3(0.52f, 0.56f, 0.62f), 5, 23);
    case 3: return solid(vec3(0.95f, 0.50f, 0.10f), 31);  // orange
    case 4: return solid(vec3(0.78f, 0.10f, 0.10f), 37);  // red
    case 5: return solid(vec3(0.15f, 0.35f, 0.80f), 41);  // blue
    case 6:  // stripey blue: diagonal bands of two blues
      return [](vec2 uv) {
        // Crossing the texture in u or v adds 6 whole bands, so the stripes meet at the edges; a
        // fractional factor would leave a seam. The noise shifts a band by at most 0.15 of its
        // period: u + v = 0.5 gives 3.0 to 3.15, a remainder below 0.5, and so the darker blue.
        const float band = std::fmod((uv.x + uv.y) * 6.0f + 0.15f * valueNoise(uv, 8, 5), 1.0f);
        return opaque(band < 0.5f ? vec3(0.12f, 0.28f, 0.70f) : vec3(0.45f, 0.65f, 0.95f));
      };
    case 7:  // honeycomb: dark cells with bright amber rims
      return [](vec2 uv) {
        const float d = hexEdgeDistance(uv, 8);
        const float rim = 1.0f - smoothstep(0.03f, 0.07f, d);
        return opaque(mix(vec3(0.18f, 0.16f, 0.12f), vec3(0.95f, 0.70f, 0.15f), rim));
      };
    case 8:  // pixels: large square blocks of four greens and browns
      return [](vec2 uv) {
        static constexpr vec3 kTones[4] = {{0.33f, 0.40f, 0.22f}, {0.50f, 0.45f, 0.30f}, {0.22f, 0.26f, 0.16f},
                                           {0.62f, 0.60f, 0.45f}};
        const int x = static_cast<int>(uv.x * 8), y = static_cast<int>(uv.y * 8);
        // The hash can be exactly 1; multiplying by 3.999 instead of 4 then still gives index 3,
        // inside the array.
        return opaque(kTones[static_cast<int>(cellHash(x, y, 53) * 3.999f)]);
      };
    case 9:  // sharp: angular shards from a rotated, quantised noise
      return [](vec2 uv) {
        const float n = fractalNoise(vec2(uv.x, uv.y), 3, 2, 61);
        // The diagonal term is periodic so the texture still tiles.
        const float facets = std::floor(n * 5.0f + 1.5f * std::sin(6.2831853f * (uv.x - uv.y)) + 2.0f);
        // facets is a whole number from 0 to 8, and its remainder by 3 picks one of three tones, t
        // = 0, 0.5 or 1. With n = 0.5 and a sine of 0, floor(4.5) = 4 leaves 1, the middle tone.
        const float t = std::fmod(std::abs(facets), 3.0f) / 2.0f;
        return opaque(mix(vec3(0.10f, 0.10f, 0.12f), vec3(0.55f, 0.57f, 0.62f), t));
      };
    case 10:  // digital: small pixels at two scales in urban greys and blue
      return [](vec2 uv) {
        const int bx = static_cast<int>(uv.x * 16), by = static_cast<int>(uv.y * 16);
        // 48 is three times 16, so a large cell holds exactly 3 by 3 small ones and their borders
        // line up.
        const int sx = static_cast<int>(uv.x * 48), sy = static_cast<int>(uv.y * 48);
        const float big = cellHash(bx, by, 71), small = cellHash(sx, sy, 73);
        vec3 c(0.55f, 0.57f, 0.60f);
        if (big > 0.6f) c = vec3(0.30f, 0.33f, 0.38f);
        // The small scale is tested after the large one and overwrites it; a hash between 0.12 and
        // 0.8 lets the large blocks show through.
        if (small > 0.8f) c = vec3(0.20f, 0.30f, 0.45f);
        if (small < 0.12f) c = vec3(0.75f, 0.77f, 0.80f);
        return opaque(c);
      };
    case 11:  // fade: dark edges into a bright teal band, mirrored so it tiles
      return [](vec2 uv) {
        // The inner term is 0 at both ends of v and 1 in the middle, so the top and bottom edges
        // are equally dark. At v = 0.25 it is 0.5, halfway into the band.
        const float t = smoothstep(0.1f, 0.9f, 1.0f - std::abs(uv.y * 2.0f - 1.0f));
        return opaque(mix(vec3(0.08f, 0.08f, 0.10f), vec3(0.15f, 0.85f, 0.80f), t) *
                      (0.95f + 0.05f * valueNoise(uv, 24, 83)));
      };
    default:  // standard: gunmetal
      return solid(vec3(0.22f, 0.23f, 0.25f), 3);
  }
}

MaterialPtr textured(TexturePtr texture, glm::vec4 color = glm::vec4(1.0f)) {
  auto m = std::make_shared<Material>();
  m->texture = std::move(texture);
  m->color = color;
  return m;
}

// Arms: cloth with a woven grain in the player colour.
TexturePtr fabric(vec3 colour) {
  return paint(64, [=](vec2 uv) {
    // Sixteen whole cycles keep the weave tiling. At 64 pixels a cycle spans 4 pixels and both
    // sines are sampled at about +-0.707, so weave alternates between 0.75 and 0.25 in squares of
    // 2 by 2 pixels.
    const float weave = 0.5f + 0.5f * std::sin(uv.x * 6.2831853f * 16) * std::sin(uv.y * 6.2831853f * 16);
    const float grain = fractalNoise(uv, 8, 3, 97);
    // Black cloth still needs a little light to show its folds.
    const vec3 base = glm::max(colour, vec3(0.06f));
    return opaque(base * (0.82f + 0.10f * weave + 0.08f * grain));
  });
}

// A round glow whose colour is constant while alpha falls from the centre. A higher hardness gives
// a tighter core: halfway out, 3.0 leaves an alpha of 0.125 and 1.2 leaves about 0.44.
TexturePtr radial(int size, float hardness, vec3 colour) {
  return paint(size, [=](vec2 uv) {
    const float d = glm::length(uv - vec2(0.5f)) * 2.0f;
    // In the corners d reaches about 1.41, so 1 - d is negative; without the clamp pow would
    // return NaN there for a fractional hardness.
    const float a = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), hardness);
    return glm::vec4(colour, a);
  });
}

// Effects and decals keep their painted colour whatever the light or shadow on them, and can be
// seen from both sides.
MaterialPtr effect(TexturePtr texture, BlendMode blend) {
  auto m = textured(std::move(texture));
  m->blend = blend;
  m->lit = false;
  m->receiveShadows = false;
  m->doubleSided = true;
  return m;
}

// A path with a deferred factory, so the paths can be listed without painting anything.
struct Entry {
  std::string path;
  std::function<MaterialPtr()> make;
};

// Builds a fresh list on each call, and painting starts only when an entry's make is called. The
// order here is the order of otherMaterialPaths and of registration.
std::vector<Entry> others() {
  return {
      {"Robots/Body", [] { return textured(paint(128, blotches(vec3(0.85f, 0.55f, 0.15f), vec3(0.78f, 0.50f, 0.14f), vec3(0.60f, 0.40f, 0.12f), 6, 101))); }},
      {"Robots/Joint", [] { return textured(paint(64, solid(vec3(0.25f, 0.25f, 0.28f), 103))); }},
      {"Robots/Track",
       [] {
         // Tread bars along v; the robot scrolls the texture offset.
         return textured(paint(64, [](vec2 uv) {
           // Eight whole bars fit the texture, so scrolling wraps without a jump. A period is 8
           // pixels, of which the first two (0.0625 and 0.1875) fall below 0.3 and are dark.
           const float bar = std::fmod(uv.y * 8.0f, 1.0f) < 0.3f ? 0.16f : 0.35f;
           return opaque(vec3(bar) * (0.9f + 0.1f * valueNoise(uv, 16, 107)));
         }));
       }},
      {"Robots/Eye",
       [] {
         // Has no texture, so code that walks the materials must allow for a null one.
         auto m = std::make_shared<Material>();
         m->color = glm::vec4(0.05f, 0.05f, 0.05f, 1.0f);
         m->emission = vec3(0.2f, 0.9f, 1.0f);
         return m;
       }},
      {"Environment/Floor",
       [] {
         auto m = textured(paint(128, [](vec2 uv) {
           // The parity of column plus row gives a checkerboard of 4 by 4 tiles.
           const bool odd = (static_cast<int>(uv.x * 4) + static_cast<int>(uv.y * 4)) & 1;
           // A tile is 32 pixels wide, so its first pixel lies at 0.016 and its second at 0.047:
           // the seam is one pixel, on the low side of the tile in u and v.
           const float seam = std::min(std::fmod(uv.x * 4, 1.0f), std::fmod(uv.y * 4, 1.0f)) < 0.03f ? 0.7f : 1.0f;
           return opaque(vec3(odd ? 0.50f : 0.44f) * seam * (0.92f + 0.08f * fractalNoise(uv, 8, 3, 109)));
         }));
         m->textureScale = {8.0f, 8.0f};
         return m;
       }},
      {"Environment/Wall", [] { return textured(paint(128, blotches(vec3(0.70f, 0.70f, 0.68f), vec3(0.64f, 0.64f, 0.62f), vec3(0.58f, 0.58f, 0.57f), 4, 113))); }},
      {"Environment/Metal", [] { return textured(paint(128, solid(vec3(0.45f, 0.47f, 0.50f), 127))); }},
      {"Decals/BulletHole",
       [] {
         auto m = effect(paint(64, [](vec2 uv) {
           const float d = glm::length(uv - vec2(0.5f)) * 2.0f;
           const float hole = 1.0f - smoothstep(0.25f, 0.35f, d);
           const float scorch = (1.0f - smoothstep(0.3f, 1.0f, d)) * 0.6f;
           // The larger value is taken, not the sum, so alpha stays within 1 and the scorch
           // carries on where the hole fades: at d = 0.3 the hole gives 0.5 and the scorch 0.6.
           return glm::vec4(vec3(0.05f), std::max(hole, scorch));
         }), BlendMode::Transparent);
         return m;
       }},
      {"Decals/OilSplatter",
       [] {
         return effect(paint(64, [](vec2 uv) {
           // The noise moves the distance by up to 0.4 either way, which makes the outline ragged:
           // a point at 0.7 may count as 0.3 (solid) or 1.1 (clear).
           const float d = glm::length(uv - vec2(0.5f)) * 2.0f + (fractalNoise(uv, 4, 3, 131) - 0.5f) * 0.8f;
           return glm::vec4(0.04f, 0.035f, 0.03f, 1.0f - smoothstep(0.6f, 0.8f, d));
         }), BlendMode::Transparent);
       }},
      {"Effects/Spark", [] { return effect(radial(32, 3.0f, vec3(1.0f, 0.8f, 0.4f)), BlendMode::Additive); }},
      {"Effects/Fire", [] { return effect(radial(64, 1.5f, vec3(1.0f, 0.55f, 0.15f)), BlendMode::Additive); }},
      {"Effects/Smoke", [] { return effect(radial(64, 1.2f, vec3(0.6f)), BlendMode::Transparent); }},
      {"Effects/MuzzleFlash", [] { return effect(radial(64, 2.0f, vec3(1.0f, 0.85f, 0.5f)), BlendMode::Additive); }},
      {"Effects/Tracer",
       [] {
         auto m = effect(paint(16, [](vec2 uv) {
           // Bright core across the ribbon's width (v), soft edges.
           const float a = 1.0f - std::abs(uv.y - 0.5f) * 2.0f;
           // Squaring narrows the core: halfway to the edge a is 0.5 and alpha 0.25.
           return glm::vec4(1.0f, 0.9f, 0.6f, a * a);
         }), BlendMode::Additive);
         return m;
       }},
  };
}

}  // namespace

// The position is the camouflage index used by camoShader. The length must stay equal to the 12
// written out in makeCamoTexture and paintedMaterials.
const std::vector<std::string>& camoMaterialPaths() {
  static const std::vector<std::string> paths = {
      "Weapons/Camos/CamoStandard",    "Weapons/Camos/CamoLight",     "Weapons/Camos/CamoFirstSnow",
      "Weapons/Camos/CamoOrange",      "Weapons/Camos/CamoRed",       "Weapons/Camos/CamoBlue",
      "Weapons/Camos/CamoStripeyBlue", "Weapons/Camos/CamoHoneycomb", "Weapons/Camos/CamoPixels",
      "Weapons/Camos/CamoSharp",       "Weapons/Camos/CamoDigital",   "Weapons/Camos/CamoFade"};
  return paths;
}

// Paired by position with kArmColours in paintedMaterials, which reads eight entries.
const std::vector<std::string>& armMaterialPaths() {
  static const std::vector<std::string> paths = {"ArmMaterials/White", "ArmMaterials/Black",   "ArmMaterials/Red",
                                                 "ArmMaterials/Green", "ArmMaterials/Blue",    "ArmMaterials/Cyan",
                                                 "ArmMaterials/Magenta", "ArmMaterials/Yellow"};
  return paths;
}

const std::vector<std::string>& otherMaterialPaths() {
  // Taken from others() itself, so the listed paths cannot drift from the registered ones.
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    for (const auto& e : others()) p.push_back(e.path);
    return p;
  }();
  return paths;
}

// Paints a new texture on each call and caches nothing.
render::TexturePtr makeCamoTexture(int index, int size) {
  // Has to come before the path lookup below, which does not check its index: -1 and 12 both
  // become 0.
  if (index < 0 || index >= 12) index = 0;
  auto t = paint(size, camoShader(index));
  t->name = camoMaterialPaths()[static_cast<std::size_t>(index)];
  return t;
}

namespace {

// Every game material once per process, in registration order. Painting
// them takes a good part of a second, the same for every client, and the
// textures are never changed once painted, so clients share them (as
// materials share textures) and each gets its own materials.
const std::vector<std::pair<std::string, MaterialPtr>>& paintedMaterials() {
  // A function-local static is initialised once even when several threads arrive together; the
  // later ones wait for the painting to finish.
  static const std::vector<std::pair<std::string, MaterialPtr>> painted = [] {
    std::vector<std::pair<std::string, MaterialPtr>> out;
    for (int i = 0; i < 12; ++i)
      out.emplace_back(camoMaterialPaths()[static_cast<std::size_t>(i)], textured(makeCamoTexture(i)));
    // The colours of the player-colour table (white, black, red, green, blue,
    // cyan, magenta, yellow).
    static constexpr vec3 kArmColours[8] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                            {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 0.92156863f, 0.015686275f}};
    for (int i = 0; i < 8; ++i)
      out.emplace_back(armMaterialPaths()[static_cast<std::size_t>(i)], textured(fabric(kArmColours[i])));
    for (const auto& e : others()) out.emplace_back(e.path, e.make());
    return out;
  }();
  return painted;
}

}  // namespace

void registerGameMaterials(render::MaterialLibrary& library) {
  for (const auto& [path, painted] : paintedMaterials()) {
    // Cloned so that a change to one library's material, such as a scrolled texture offset, does
    // not reach the shared original.
    MaterialPtr m = painted->clone();
    // Skips materials without a texture, such as Robots/Eye. This must precede the move below,
    // which empties m.
    if (m->texture) library.addTexture(path, m->texture);
    library.addMaterial(path, std::move(m));
  }
  // The icons are textures without materials and keep their own once-per-process cache.
  registerRankIcons(library);
}

void registerGameMaterials(engine::GameContext& context) {
  registerGameMaterials(render::RenderWorld::of(context).materials());
}

}  // namespace bh::content
