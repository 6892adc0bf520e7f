/*
 * Ties one context's interface to its render world. attach() creates the bridge and binds it once,
 * which registers it as a drawable and as the interface's source of textures, screen size and
 * cameras. After that the world calls gather(), which builds the canvas draw lists and passes them
 * to the renderer. Until a renderer exists, gathering and texture updates do nothing and texture
 * creation answers with the white texture.
 */
#include "platform/ui/render_bridge.h"

#include <cstring>

#include "platform/engine/context.h"
#include "platform/render/camera.h"

namespace bh::ui {

RenderBridge& RenderBridge::attach(engine::GameContext& context) {
  // The world and the interface first, so the bridge (made after them) is
  // destroyed before them.
  render::RenderWorld::of(context);
  UiSystem::of(context);
  RenderBridge& bridge = context.state<RenderBridge>();
  // context_ doubles as the bound mark, so repeated calls do not register the bridge twice.
  if (!bridge.context_) bridge.bind(context);
  return bridge;
}

void RenderBridge::bind(engine::GameContext& context) {
  context_ = &context;
  world_ = &render::RenderWorld::of(context);
  world_->add(this);
  UiSystem& ui = UiSystem::of(context);
  ui.setTextureSink(this);
  // Captures the pointer by value and asks for the size on each call, so window resizes are
  // followed.
  ui.setScreenSizeSource([world = world_] { return glm::vec2(world->screenSize()); });
  ui.setCameraResolver([](engine::GameObject& o) -> std::optional<UiCamera> {
    const render::Camera* cam = o.getComponent<render::Camera>();
    // An object without a camera, or with a disabled one, gives the canvas no view.
    if (!cam || !cam->isActiveAndEnabled()) return std::nullopt;
    return uiCameraOf(*cam);
  });
}

RenderBridge::~RenderBridge() {
  // world_ is null on a bridge that was never bound.
  if (world_) world_->remove(this);
}

UiCamera uiCameraOf(const render::Camera& camera) {
  UiCamera c;
  c.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  c.position = camera.transform().position();
  c.screenSize = camera.pixelSize();
  // The viewport's top-left corner in window pixels.
  glm::vec2 window = c.screenSize / glm::vec2(camera.rect.z > 0 ? camera.rect.z : 1, camera.rect.w > 0 ? camera.rect.w : 1);
  // The camera rectangle counts y from the bottom, window pixels from the top. A lower-half
  // viewport (y 0, height 0.5) of 300 pixels means a window 600 high, and its top edge is at (1 -
  // 0 - 0.5) * 600 = 300.
  c.viewportOrigin = {camera.rect.x * window.x, (1 - camera.rect.y - camera.rect.w) * window.y};
  return c;
}

void RenderBridge::gather(render::RenderFrame&) {
  render::Renderer* renderer = world_ ? world_->renderer() : nullptr;
  if (!renderer || !context_) return;
  UiSystem& ui = UiSystem::of(*context_);
  for (const CanvasDrawList& d : ui.buildDrawLists()) {
    if (d.list.indices.empty()) continue;
    // A list without a camera object is submitted with a null camera.
    const render::Camera* camera = d.camera ? d.camera->getComponent<render::Camera>() : nullptr;
    renderer->submitUi(d.list, camera);
  }
}

TextureId RenderBridge::createTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels,
                                      bool filtering) {
  render::Renderer* renderer = world_ ? world_->renderer() : nullptr;
  if (!renderer) return render::kWhiteTexture;
  auto f = format == TextureFormat::R8 ? render::TextureFormat::R8 : render::TextureFormat::RGBA8;
  return renderer->createTexture(width, height, f, pixels, filtering);
}

void RenderBridge::updateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels,
                                 int rowStride) {
  render::Renderer* renderer = world_ ? world_->renderer() : nullptr;
  // The white texture is what createTexture() hands out when there is no renderer, so updates
  // addressed to it must not change its pixels.
  if (!renderer || id == render::kWhiteTexture) return;
  glm::ivec2 size = renderer->textureSize(id);
  int bpp = 1;
  if (size.x > 0 && rowStride != width * bpp) {
    // The renderer takes tightly packed rows.
    repack_.resize(static_cast<std::size_t>(width) * height * bpp);
    for (int row = 0; row < height; ++row) {
      std::memcpy(repack_.data() + static_cast<std::size_t>(row) * width * bpp,
                  pixels + static_cast<std::size_t>(row) * rowStride, static_cast<std::size_t>(width) * bpp);
    }
    pixels = repack_.data();
  }
  renderer->updateTexture(id, x, y, width, height, pixels);
}

Sprite RenderBridge::sprite(TextureId texture, glm::vec2 size) {
  Sprite s;
  s.texture = texture;
  s.size = size;
  return s;
}

}  // namespace bh::ui
