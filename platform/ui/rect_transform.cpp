/*
 * Keeps an element's placement and its transform's local position in step, and converts points
 * between the element, its root canvas and the window. Setters change p_ and write the resulting
 * position at once; the layout pass writes it again for the parent's current rectangle. written_
 * remembers the last position written, which is how applyLayout() recognises a move made on the
 * transform itself. Window conversions go through localToCanvas() and then the root canvas, and
 * give no result when there is none.
 */
#include "platform/ui/rect_transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/object.h"
#include "platform/ui/canvas.h"

namespace bh::ui {
namespace {

bool isRootCanvasObject(const engine::GameObject& o) {
  Canvas* c = o.getComponent<Canvas>();
  return c && c->isRootCanvas();
}

}  // namespace

RectTransform& rectOf(engine::GameObject& object) {
  if (RectTransform* r = object.getComponent<RectTransform>()) return *r;
  RectTransform& r = object.addComponent<RectTransform>();
  RectPlacement p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  p.sizeDelta = {0, 0};
  // Keep where the object already is.
  Rect parent = r.parentRect();
  // setPlacement() writes the transform, so without this offset the object would jump to its
  // parent's centre.
  p.anchoredPosition = anchoredPositionFor(p, parent, glm::vec2(object.transform().localPosition()));
  r.setPlacement(p);
  return r;
}

// Counting the starting position as already written keeps the first layout from mistaking it for a
// move.
void RectTransform::onCreate() { written_ = transform().localPosition(); }

// Like the other setters, this writes x and y from p_ at once, replacing a direct transform move
// that applyLayout() has not yet taken over.
void RectTransform::setAnchorMin(glm::vec2 v) {
  p_.anchorMin = v;
  writeLocalPosition(parentRect());
}
void RectTransform::setAnchorMax(glm::vec2 v) {
  p_.anchorMax = v;
  writeLocalPosition(parentRect());
}
void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  p_.anchorMin = min;
  p_.anchorMax = max;
  writeLocalPosition(parentRect());
}
void RectTransform::setPivot(glm::vec2 v) {
  p_.pivot = v;
  writeLocalPosition(parentRect());
}
void RectTransform::setAnchoredPosition(glm::vec2 v) {
  p_.anchoredPosition = v;
  writeLocalPosition(parentRect());
}
void RectTransform::setSizeDelta(glm::vec2 v) {
  p_.sizeDelta = v;
  writeLocalPosition(parentRect());
}
void RectTransform::setPlacement(const RectPlacement& p) {
  p_ = p;
  writeLocalPosition(parentRect());
}
void RectTransform::setSize(glm::vec2 size) {
  Rect parent = parentRect();
  // The anchors already contribute their share of the parent: for a width of 150 in a parent 200
  // wide with anchors 0 and 1, the delta becomes -50.
  p_.sizeDelta = size - (p_.anchorMax - p_.anchorMin) * parent.size();
  writeLocalPosition(parent);
}
void RectTransform::stretch(float margin) {
  RectPlacement p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  p.sizeDelta = {-2 * margin, -2 * margin};
  setPlacement(p);
}

RectTransform* RectTransform::parentRectTransform() const {
  engine::Transform* parent = transform().parent();
  return parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  // A zero parent makes a root canvas's size its sizeDelta alone, and ends the climb that rect()
  // and parentRect() make through the ancestors.
  if (isRootCanvasObject(gameObject())) return Rect{};
  RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const { return place(p_, parentRect()).local; }

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(true); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas() : nullptr;
}

glm::mat4 RectTransform::localToCanvas() const {
  glm::mat4 m(1.0f);
  for (const engine::Transform* t = &transform(); t; t = t->parent()) {
    if (isRootCanvasObject(t->gameObject())) break;
    // Parents multiply on the left, so the innermost matrix applies first. The root canvas's own
    // matrix is left out because its space is the target.
    m = t->localMatrix() * m;
  }
  return m;
}

std::optional<glm::vec2> RectTransform::localToScreen(glm::vec2 local) const {
  Canvas* root = rootCanvas();
  if (!root) return std::nullopt;
  glm::vec4 p = localToCanvas() * glm::vec4(local, 0, 1);
  return root->canvasToScreen(glm::vec3(p));
}

std::optional<glm::vec2> RectTransform::screenToLocal(glm::vec2 windowPixels) const {
  Canvas* root = rootCanvas();
  if (!root) return std::nullopt;
  auto ray = root->screenRay(windowPixels);
  if (!ray) return std::nullopt;
  glm::mat4 inv = glm::inverse(localToCanvas());
  glm::vec3 o = glm::vec3(inv * glm::vec4(ray->origin, 1));
  // With w = 0 the direction is rotated and scaled but not translated.
  glm::vec3 d = glm::vec3(inv * glm::vec4(ray->direction, 0));
  if (std::abs(d.z) < 1e-9f) return std::nullopt;
  // The element lies in its local plane z = 0: an origin at z 10 with direction z -2 meets it at t
  // = 5. A ray almost parallel to the plane has been rejected above.
  float t = -o.z / d.z;
  // On a world canvas a negative t is a hit behind the ray's start.
  if (root->worldSpace() && t < 0) return std::nullopt;
  return glm::vec2(o + d * t);
}

void RectTransform::setScreenPosition(glm::vec2 windowPixels) {
  RectTransform* parent = parentRectTransform();
  std::optional<glm::vec2> inParent = parent ? parent->screenToLocal(windowPixels) : std::nullopt;
  // Without a parent rectangle or a usable ray the element stays where it is.
  if (!inParent) return;
  p_.anchoredPosition = anchoredPositionFor(p_, parentRect(), *inParent);
  writeLocalPosition(parentRect());
}

std::array<glm::vec2, 4> RectTransform::screenCorners() const {
  Rect r = rect();
  const glm::vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
  std::array<glm::vec2, 4> out{};
  // A corner that cannot be projected becomes (0, 0), so the array is filled in any case.
  for (int i = 0; i < 4; ++i) out[i] = localToScreen(local[i]).value_or(glm::vec2(0, 0));
  return out;
}

bool RectTransform::containsScreenPoint(glm::vec2 windowPixels) const {
  auto local = screenToLocal(windowPixels);
  return local && rect().contains(*local);
}

void RectTransform::writeLocalPosition(const Rect& parent) {
  if (isRootCanvasObject(gameObject())) return;  // canvases are placed by their canvas
  writeLocalPositionNow(parent);
}

void RectTransform::writeLocalPositionNow(const Rect& parent) {
  glm::vec2 pos = place(p_, parent).localPosition;
  glm::vec3 now = transform().localPosition();
  // Placement is two-dimensional; a depth set on the transform is kept.
  glm::vec3 next{pos.x, pos.y, now.z};
  transform().setLocalPosition(next);
  written_ = next;
}

Rect RectTransform::applyLayout(const Rect& parent, bool rootCanvas) {
  if (!rootCanvas) {
    glm::vec3 now = transform().localPosition();
    if (now.x != written_.x || now.y != written_.y) {
      // Moved through the transform since the last write: that is the new place.
      p_.anchoredPosition = anchoredPositionFor(p_, parent, glm::vec2(now));
    }
    // Runs even when nothing moved, since a resized parent shifts the anchor reference.
    writeLocalPositionNow(parent);
  }
  return place(p_, parent).local;
}

}  // namespace bh::ui
