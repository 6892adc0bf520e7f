// Navigation focus: moving between controls with a game controller.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/engine/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_math.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_system.h"

namespace bh::ui {
namespace {

bool isAtOrBelow(const engine::GameObject* ancestor, engine::GameObject* o) {
  for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (o == ancestor) return true;
  return false;
}

// Where a placed graphic lies in window pixels (y down).
Rect windowRect(const UiSystem& ui, const Canvas& canvas, const PlacedGraphic& g) {
  const glm::vec2 half = ui.screenSize() * 0.5f;
  Rect out{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
  for (const glm::vec2 corner : {g.rect.min, g.rect.max, glm::vec2{g.rect.min.x, g.rect.max.y},
                                 glm::vec2{g.rect.max.x, g.rect.min.y}}) {
    const glm::vec4 c = g.toCanvas * glm::vec4(corner, 0, 1);
    const glm::vec2 p{half.x + c.x * canvas.scaleFactor(), half.y - c.y * canvas.scaleFactor()};
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

struct Candidate {
  Selectable* control;
  Rect rect;         // window pixels, y down
  glm::vec2 centre;
  int sortOrder;     // of its canvas
};

// The gap between two intervals (0 when they overlap).
float gap(float aMin, float aMax, float bMin, float bMax) { return std::max({0.0f, bMin - aMax, aMin - bMax}); }

std::vector<Candidate> candidates(const UiSystem& ui) {
  std::vector<Candidate> out;
  std::vector<RaycastResult> hits;
  for (const CanvasFrame& frame : ui.frames()) {
    if (!frame.canvas || frame.canvas->worldSpace()) continue;
    for (const PlacedGraphic& g : frame.graphics) {
      if (!g.graphic || !g.graphic->isActiveAndEnabled() || g.alpha <= 0.05f || !g.blocksRaycasts) continue;
      auto* control = g.graphic->getComponent<Selectable>();
      if (!control || !control->isActiveAndEnabled() || !control->isInteractable()) continue;
      if (control->targetGraphic() && control->targetGraphic() != g.graphic) continue;
      const Rect rect = windowRect(ui, *frame.canvas, g);
      const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
      const glm::vec2 screen = ui.screenSize();
      if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;  // off screen
      // Only what a pointer at its centre would reach: nothing covers it.
      hits.clear();
      ui.raycastLastLayout(centre, hits);
      if (hits.empty() || !isAtOrBelow(&control->gameObject(), hits.front().gameObject)) continue;
      out.push_back({control, rect, centre, frame.canvas->sortOrder()});
    }
  }
  // The canvas drawn on top (a popup, a window) keeps the focus to itself.
  int top = std::numeric_limits<int>::min();
  for (const Candidate& c : out) top = std::max(top, c.sortOrder);
  std::erase_if(out, [&](const Candidate& c) { return c.sortOrder != top; });
  return out;
}

}  // namespace

Selectable* EventSystem::focused() const { return focused_.get(); }

void EventSystem::setFocused(Selectable* control) {
  if (focused_.get() == control) return;
  if (Selectable* old = focused_.get()) old->setFocus(false);
  focused_ = engine::makeRef(control);
  if (control) control->setFocus(true);
}

std::vector<Selectable*> EventSystem::focusable() const {
  std::vector<Selectable*> out;
  for (const Candidate& c : candidates(ui_)) out.push_back(c.control);
  return out;
}

void EventSystem::pressFocused(Selectable& control) {
  PointerEventData data;
  data.pointerId = kNavigationPointerId;
  data.eligibleForClick = true;
  data.clickCount = 1;
  engine::Ref<Selectable> keep = engine::makeRef(&control);
  executeEvent(control.gameObject(), PointerEventType::Down, data);
  if (keep) executeEvent(keep->gameObject(), PointerEventType::Up, data);
  if (keep) executeEvent(keep->gameObject(), PointerEventType::Click, data);
}

void EventSystem::navigate(NavKey key) {
  const std::vector<Candidate> all = candidates(ui_);
  const Candidate* current = nullptr;
  for (const Candidate& c : all)
    if (c.control == focused_.get()) current = &c;

  if (key == NavKey::Back) {
    for (const Candidate& c : all) {
      const std::string& name = c.control->gameObject().name();
      if (name == "Close" || name == "Back") {
        pressFocused(*c.control);
        return;
      }
    }
    return;
  }
  if (!current) {
    // Nothing focused (or it went away): the first key shows the focus on
    // the top-left control; pressing waits for a visible focus.
    const Candidate* best = nullptr;
    for (const Candidate& c : all)
      if (!best || c.centre.y + c.centre.x * 0.25f < best->centre.y + best->centre.x * 0.25f) best = &c;
    setFocused(best ? best->control : nullptr);
    return;
  }
  if (key == NavKey::Accept) {
    pressFocused(*current->control);
    return;
  }
  const glm::vec2 dir = key == NavKey::Up     ? glm::vec2{0, -1}
                        : key == NavKey::Down ? glm::vec2{0, 1}
                        : key == NavKey::Left ? glm::vec2{-1, 0}
                                              : glm::vec2{1, 0};
  // The nearest control that way, measured between the rectangles: the gap
  // ahead plus twice the gap sideways (a wide button right above counts as
  // straight ahead), the centres' distance settling ties. A control in line
  // with the focused one (overlapping it across the direction: its row, its
  // column) wins over one that is not, unless that one lies wholly nearer.
  const bool vertical = dir.y != 0;
  const Rect& from = current->rect;
  struct Pick {
    const Candidate* c = nullptr;
    float score = std::numeric_limits<float>::max();
    float ahead = 0, farEdge = 0;
  };
  Pick inLine, offLine;
  for (const Candidate& c : all) {
    if (&c == current) continue;
    const glm::vec2 d = c.centre - current->centre;
    // That way: its centre past the focused control's leading edge, and
    // not reaching back past its trailing edge (a wide button below is not
    // "left" of a small one above it).
    const bool beyond = key == NavKey::Left    ? c.centre.x < from.min.x && c.rect.max.x <= from.max.x
                        : key == NavKey::Right ? c.centre.x > from.max.x && c.rect.min.x >= from.min.x
                        : key == NavKey::Up    ? c.centre.y < from.min.y && c.rect.max.y <= from.max.y
                                               : c.centre.y > from.max.y && c.rect.min.y >= from.min.y;
    if (!beyond) continue;
    const float ahead = vertical ? gap(from.min.y, from.max.y, c.rect.min.y, c.rect.max.y)
                                 : gap(from.min.x, from.max.x, c.rect.min.x, c.rect.max.x);
    const float side = vertical ? gap(from.min.x, from.max.x, c.rect.min.x, c.rect.max.x)
                                : gap(from.min.y, from.max.y, c.rect.min.y, c.rect.max.y);
    // From the focused control's leading edge to the candidate's far edge.
    const float farEdge = key == NavKey::Left    ? from.min.x - c.rect.min.x
                          : key == NavKey::Right ? c.rect.max.x - from.max.x
                          : key == NavKey::Up    ? from.min.y - c.rect.min.y
                                                 : c.rect.max.y - from.max.y;
    const float score = ahead + 2.0f * side + 0.1f * glm::length(d);
    Pick& pick = side > 0 ? offLine : inLine;
    if (score < pick.score) pick = {&c, score, ahead, farEdge};
  }
  const Candidate* best = inLine.c;
  if (offLine.c && (!best || offLine.farEdge < inLine.ahead)) best = offLine.c;
  if (best) setFocused(best->control);
}

}  // namespace bh::ui
