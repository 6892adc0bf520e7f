#pragma once
// Connects a context's interface to its renderer: glyph atlases become
// renderer textures, camera objects become UiCameras for world canvases, the
// window size follows the renderer's, and every frame's draw lists are
// submitted just before the frame is rendered (after all late updates).
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture_sink.h"
#include "platform/ui/ui_system.h"

namespace bh::ui {

class RenderBridge final : public render::Drawable, public TextureSink {
 public:
  // Attaches the interface of `context` to its RenderWorld (once; later
  // calls return the same bridge).
  static RenderBridge& attach(engine::GameContext& context);
  RenderBridge() = default;
  ~RenderBridge() override;

  // render::Drawable: submits the interface's lists.
  void gather(render::RenderFrame& frame) override;

  // TextureSink
  TextureId createTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels,
                          bool filtering) override;
  void updateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels,
                     int rowStride) override;

  // A Sprite for a renderer texture of the given size.
  static Sprite sprite(TextureId texture, glm::vec2 size);

 private:
  void bind(engine::GameContext& context);
  engine::GameContext* context_ = nullptr;
  render::RenderWorld* world_ = nullptr;
  std::vector<std::uint8_t> repack_;
};

// The UiCamera of a render camera (its view, projection and viewport).
UiCamera uiCameraOf(const render::Camera& camera);

}  // namespace bh::ui
