/*
 * Collects the graphics under a window pixel. An enabled raycaster is passed to the toolkit; for a
 * disabled one, the root canvas's laid-out frame is searched and a ray is tested against each
 * graphic that belongs to the raycaster's own canvas. Hits are appended to `out` in frame order,
 * unsorted, and earlier entries stay.
 */
#include "settings/raycaster_hits.h"

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace bh {

void raycasterHits(const ui::UiSystem& ui, const ui::GraphicRaycaster& raycaster, glm::vec2 px,
                   std::vector<ui::RaycastResult>& out) {
  if (raycaster.isActiveAndEnabled()) {
    ui.hitsOf(raycaster, px, out);
    return;
  }
  // A switched-off raycaster on a live canvas: its graphics were laid out
  // without a raycaster of their own.
  ui::Canvas* own = raycaster.canvas();
  if (!own || !own->isActiveAndEnabled()) return;
  ui::Canvas* root = own->rootCanvas();
  const ui::CanvasFrame* frame = nullptr;
  // Frames are kept per root canvas, so a nested canvas is found through its root.
  for (const ui::CanvasFrame& f : ui.frames())
    if (f.canvas == root) frame = &f;
  if (!frame) return;
  const auto ray = root->screenRay(px);
  if (!ray) return;
  const std::optional<ui::UiCamera> cam = root->worldSpace() ? root->camera() : std::nullopt;
  const glm::mat4 toWorld = root->canvasToWorld();
  for (const ui::PlacedGraphic& g : frame->graphics) {
    if (g.raycaster || !g.blocksRaycasts || !g.graphic->raycastTarget() || !g.graphic->isActiveAndEnabled())
      continue;
    if (g.graphic->canvas() != own) continue;
    // In the graphic's own space its plane is z = 0, so the ray meets it at t = -o.z / d.z: o.z =
    // 10 and d.z = -2 give t = 5. A ray parallel to the plane is skipped to avoid dividing by
    // zero.
    const glm::mat4 inv = glm::inverse(g.toCanvas);
    const glm::vec3 o = glm::vec3(inv * glm::vec4(ray->origin, 1));
    const glm::vec3 d = glm::vec3(inv * glm::vec4(ray->direction, 0));
    if (std::abs(d.z) < 1e-9f) continue;
    const float t = -o.z / d.z;
    // In world space a negative t lies behind the ray's origin.
    if (root->worldSpace() && t < 0) continue;
    const glm::vec2 local = glm::vec2(o + d * t);
    if (!g.graphic->hitTest(local, g.rect)) continue;
    const glm::vec3 inCanvas = glm::vec3(g.toCanvas * glm::vec4(local, 0, 1));
    // The clip area is in canvas space, so the local point is converted back first.
    if (g.clipped && !g.clip.contains(glm::vec2(inCanvas))) continue;
    ui::RaycastResult r;
    r.gameObject = &g.graphic->gameObject();
    r.graphic = g.graphic;
    r.canvas = root;
    r.raycaster = const_cast<ui::GraphicRaycaster*>(&raycaster);
    r.depth = g.depth;
    r.sortOrder = root->sortOrder();
    r.worldSpace = root->worldSpace();
    r.screenPosition = px;
    r.worldPosition = glm::vec3(toWorld * glm::vec4(inCanvas, 1));
    r.distance = cam ? glm::length(r.worldPosition - cam->position) : 0;
    out.push_back(r);
  }
}

}  // namespace bh
