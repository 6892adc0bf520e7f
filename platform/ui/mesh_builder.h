#pragma once
// Appends textured, coloured quads to a draw list, merging consecutive quads
// of the same texture, kind and clip rectangle into one batch.
#include <array>

#include <glm/vec2.hpp>

#include "platform/render/ui_draw_list.h"
#include "platform/ui/color.h"

namespace bh::ui {

// An axis-aligned rectangle: min is the smaller corner on both axes.
struct Rect {
  glm::vec2 min{0, 0}, max{0, 0};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  static Rect intersect(const Rect& a, const Rect& b);
  bool operator==(const Rect&) const = default;
};

// A quad's corners in draw-list space, in the order bottom-left,
// top-left, top-right, bottom-right of the source rectangle, with their
// texture coordinates.
struct Quad {
  std::array<glm::vec2, 4> position;
  std::array<glm::vec2, 4> uv;
  Color color{1, 1, 1, 1};
};

class MeshBuilder {
 public:
  explicit MeshBuilder(render::UiDrawList& list) : list_(list) {}

  // Pixels outside this rectangle are cut by the renderer (screen lists).
  void setScissor(const render::ClipRect& clip) { scissor_ = clip; }
  // Quads are cut to this rectangle on the CPU (world lists, and culling of
  // whatever lies wholly outside on screen lists).
  void setCpuClip(const Rect* clip);

  void add(const Quad& quad, render::TextureId texture, bool alphaTexture);

  std::size_t quadCount() const { return quads_; }

 private:
  render::UiDrawList& list_;
  render::ClipRect scissor_;
  bool hasCpuClip_ = false;
  Rect cpuClip_;
  std::size_t quads_ = 0;
};

}  // namespace bh::ui
