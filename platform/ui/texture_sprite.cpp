/*
 * Makes a sprite from a material library texture by uploading its pixels to the renderer, and
 * keeps it by path in the game context. Only RGBA8 textures are accepted. Failures are not stored,
 * so a later call for the same path tries again.
 */
#include "platform/ui/texture_sprite.h"

#include <map>

#include "platform/engine/context.h"
#include "platform/render/material_library.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace bh::ui {

namespace {

struct Sprites {
  render::Renderer* renderer = nullptr;
  std::map<std::string, Sprite, std::less<>> byPath;
};

}  // namespace

std::optional<Sprite> textureSprite(engine::GameContext& context, const std::string& path) {
  render::RenderWorld& world = render::RenderWorld::of(context);
  render::Renderer* renderer = world.renderer();
  if (!renderer || path.empty()) return std::nullopt;
  Sprites& sprites = context.state<Sprites>();
  if (sprites.renderer != renderer) {  // textures belong to one renderer
    sprites.renderer = renderer;
    // Sprites handed out earlier are copies and keep their old texture ids, so callers must ask
    // again after the renderer changes.
    sprites.byPath.clear();
  }
  if (auto it = sprites.byPath.find(path); it != sprites.byPath.end()) return it->second;
  render::TexturePtr texture = world.materials().texture(path);
  if (!texture || texture->format() != render::TextureFormat::RGBA8) return std::nullopt;
  Sprite sprite;
  sprite.texture = renderer->createTexture(texture->width(), texture->height(), render::TextureFormat::RGBA8,
                                           texture->pixels().data(), true);
  // The white texture's id counts as a failed creation here, and must not enter the cache.
  if (sprite.texture == render::kWhiteTexture) return std::nullopt;
  sprite.size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprites.byPath.emplace(path, sprite);
  return sprite;
}

}  // namespace bh::ui
