// The draw pass of UiSystem: every placed graphic's quads, through its
// canvas transform, into one draw list per root canvas.
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/context.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mesh_builder.h"
#include "platform/ui/rect_math.h"
#include "platform/ui/ui_system.h"

namespace bh::ui {
namespace {

float scaleOf(const glm::mat4& m) { return std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))); }


}  // namespace

const std::vector<CanvasDrawList>& UiSystem::buildDrawLists() {
  if (screenSource_) setScreenSize(screenSource_());
  layout();
  drawnFrame_ = context_ ? context_->clock().frameCount + 1 : 0;
  drawLists_.resize(frames_.size());
  std::vector<LocalQuad> quads;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const CanvasFrame& frame = frames_[i];
    Canvas& canvas = *frame.canvas;
    CanvasDrawList& out = drawLists_[i];
    out.canvas = &canvas;
    out.camera = canvas.worldCamera();
    render::UiDrawList& list = out.list;
    list.clear();
    out.spans.clear();
    list.worldSpace = canvas.worldSpace();
    list.model = list.worldSpace ? canvas.canvasToWorld() : glm::mat4(1.0f);
    list.sortOrder = canvas.sortOrder();
    list.layer = canvas.gameObject().layer();
    const bool world = list.worldSpace;
    const float canvasPpu = canvas.pixelsPerUnitOnScreen();
    // Canvas units to list space: as they are for a world list, window
    // pixels (y down from the top) for a screen list.
    const glm::vec2 half = screen_ * 0.5f;
    const float scale = canvas.scaleFactor();
    auto toList = [&](glm::vec3 p) -> glm::vec2 {
      if (world) return glm::vec2(p);
      return {half.x + p.x * scale, half.y - p.y * scale};
    };

    MeshBuilder mesh(list);
    for (const PlacedGraphic& g : frame.graphics) {
      if (!g.graphic->isActiveAndEnabled() || g.alpha <= 0) continue;
      if (g.clipped && Rect::intersect(transformBounds(g.toCanvas, g.rect), g.clip).empty()) continue;  // scrolled away
      quads.clear();
      PopulateContext ctx{*this, canvasPpu * scaleOf(g.toCanvas), !world};
      g.graphic->populate(quads, g.rect, ctx);
      if (quads.empty()) continue;
      Rect clip;
      if (g.clipped) {
        glm::vec2 a = toList(glm::vec3(g.clip.min, 0));
        glm::vec2 b = toList(glm::vec3(g.clip.max, 0));
        clip = Rect{glm::min(a, b), glm::max(a, b)};
        mesh.setCpuClip(&clip);
        if (!world) mesh.setScissor({clip.min.x, clip.min.y, clip.size().x, clip.size().y, true});
      } else {
        mesh.setCpuClip(nullptr);
        mesh.setScissor({});
      }
      Color tint = g.graphic->tint();
      auto first = static_cast<std::uint32_t>(list.vertices.size());
      // Glyphs are laid out on whole pixels from the text's top-left corner;
      // on screen that corner is put on a whole pixel too, unless turned.
      glm::vec2 snap{0, 0};
      if (!world && g.toCanvas[0][1] == 0 && g.toCanvas[1][0] == 0) {
        glm::vec2 corner = toList(glm::vec3(g.toCanvas * glm::vec4(g.rect.min.x, g.rect.max.y, 0, 1)));
        snap = glm::round(corner) - corner;
      }
      for (const LocalQuad& q : quads) {
        const glm::vec2 local[4] = {q.rect.min, {q.rect.min.x, q.rect.max.y}, q.rect.max, {q.rect.max.x, q.rect.min.y}};
        Quad quad;
        for (int k = 0; k < 4; ++k) quad.position[k] = toList(glm::vec3(g.toCanvas * glm::vec4(local[k], 0, 1)));
        if (q.alphaTexture) {
          for (auto& p : quad.position) p += snap;
        }
        quad.uv = {glm::vec2{q.uvTopLeft.x, q.uvBottomRight.y}, q.uvTopLeft, glm::vec2{q.uvBottomRight.x, q.uvTopLeft.y},
                  q.uvBottomRight};
        quad.color = q.color * tint;
        quad.color.a *= g.alpha;
        if (quad.color.a <= 0) continue;
        mesh.add(quad, q.texture, q.alphaTexture);
      }
      auto count = static_cast<std::uint32_t>(list.vertices.size()) - first;
      if (count > 0) out.spans.push_back({g.graphic, first, count});
    }
  }
  glyphs_.flush();
  return drawLists_;
}

}  // namespace bh::ui
