#pragma once
// The renderer: one per game context. Two implementations exist: OpenGL 3.3
// core on an SDL window (gl_renderer.h) and a null renderer that keeps the
// same bookkeeping without any window (null_renderer.h), for headless logic,
// servers and tests.
//
// The interface toolkit uses only the texture calls and submitUi(); the scene
// side (cameras, meshes, lights, effects) reaches the renderer through a
// RenderFrame built by the render components each frame.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/render_settings.h"
#include "platform/render/ui_draw_list.h"

namespace bh::render {

class Camera;
struct RenderFrame;

enum class TextureFormat : std::uint8_t {
  RGBA8,  // four bytes per pixel, straight alpha
  R8,     // one byte per pixel; sampled as white with alpha = the byte (glyph coverage)
};

inline int bytesPerPixel(TextureFormat format) { return format == TextureFormat::RGBA8 ? 4 : 1; }

// A finished frame read back from the renderer: window pixels, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
  std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // "gl" or "null".
  virtual const char* backendName() const = 0;

  // ---- textures by id (interface toolkit, glyph atlases) -----------------
  // `pixels` holds width * height * bytesPerPixel(format) bytes, top row
  // first, or is null for a texture cleared to transparent black.
  // `filtering` picks bilinear sampling; without it texels stay crisp.
  // Returns 0 (kWhiteTexture is never returned) with a logged reason on a
  // bad size.
  virtual TextureId createTexture(int width, int height, TextureFormat format, const void* pixels,
                                  bool filtering) = 0;
  // Replaces a sub-rectangle. False (and nothing changed) when the id is
  // unknown or the rectangle does not lie inside the texture.
  virtual bool updateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) = 0;
  // Unknown ids and kWhiteTexture are ignored.
  virtual void destroyTexture(TextureId id) = 0;
  // Size of a texture made by createTexture(); {0, 0} when unknown.
  virtual glm::ivec2 textureSize(TextureId id) const = 0;

  // ---- interface drawing --------------------------------------------------
  // Queues a list for the next frame the renderer draws (the list is
  // copied). Screen-space lists are drawn over everything in window pixels,
  // in sortOrder. A world-space list is drawn with depth test by `camera`
  // (after that camera's scene); with no camera, by every camera whose
  // culling mask holds list.layer.
  virtual void submitUi(const UiDrawList& list, const Camera* camera = nullptr) = 0;

  // ---- the scene ---------------------------------------------------------
  // Draws one frame: every camera of the frame in depth order into the
  // scene target, scaled up to the window, then the queued interface lists.
  // Clears the interface queue.
  virtual void render(const RenderFrame& frame) = 0;
  // Shows the frame (swap) and paces to the target frame rate.
  virtual void present() = 0;
  // The last rendered frame at window size (empty for the null renderer).
  virtual Image readPixels() = 0;

  // ---- sizes and quality -------------------------------------------------
  // Window size in pixels: the coordinate space of screen-space interface lists.
  virtual glm::ivec2 screenSize() const = 0;
  // The size the 3D scene is rendered at before it is scaled to the window.
  virtual glm::ivec2 renderSize() const = 0;
  // Fixed render size in pixels, or {0, 0} to follow the window (times the
  // render scale).
  virtual void setRenderResolution(glm::ivec2 size) = 0;
  // Fraction of the window size the scene is rendered at (0 < scale <= 1).
  virtual void setRenderScale(float scale) = 0;
  virtual void setQuality(const QualitySettings& quality) = 0;
  virtual const QualitySettings& quality() const = 0;

  // ---- statistics of the last render() ----------------------------------
  struct Stats {
    int cameras = 0;
    int meshDraws = 0;       // after culling, all cameras, shadow passes excluded
    int shadowCasterDraws = 0;
    int billboards = 0;      // particles and billboard sprites drawn
    int lines = 0;
    int uiLists = 0;
    std::uint64_t frames = 0;
  };
  virtual const Stats& stats() const = 0;
};

}  // namespace bh::render
