/*
 * Turns each frame's pointer samples into enter, exit, press, drag, release, click, drop and
 * scroll events, then handles navigation keys and finally keyboard input for the selected object.
 * State for each pointer stays in pointers_ between frames, so what a press records decides what
 * later drags and the release do. process refreshes position, delta and hit first, because the
 * hover, press, drag and release steps read them from the shared event data. Objects are kept as
 * Refs and tested before events are sent to them, since a handler may change what they point to.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/object.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_system.h"

namespace bh::ui {
namespace {

engine::GameObject* parentOf(engine::GameObject* o) {
  engine::Transform* p = o ? o->transform().parent() : nullptr;
  return p ? &p->gameObject() : nullptr;
}

bool isAncestorOrSelf(engine::GameObject* ancestor, engine::GameObject* o) {
  for (; o; o = parentOf(o)) {
    if (o == ancestor) return true;
  }
  return false;
}

constexpr double kDoubleClickSeconds = 0.3;

}  // namespace

// The result points into pointers_, so one for a finger must not be kept past the process call in
// which that finger lifts or vanishes.
const PointerEventData* EventSystem::pointer(std::int64_t id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::isPointerOverUi(std::int64_t id) const {
  const PointerEventData* p = pointer(id);
  return p && p->currentRaycast.valid();
}

// selected_ changes before either event goes out, so handlers already see the new selection, and a
// nested call with the same object returns at once.
void EventSystem::setSelected(engine::GameObject* object) {
  if (selected_.get() == object) return;
  engine::Ref<engine::GameObject> old = selected_;
  selected_ = engine::makeRef(object);
  PointerEventData none;
  if (old) executeEvent(*old, PointerEventType::Deselect, none);
  if (object) executeEvent(*object, PointerEventType::Select, none);
}

void EventSystem::exitAll(PointerEventData& data) {
  // Deepest first, the order they were entered reversed.
  std::vector<engine::Ref<engine::GameObject>> hovered;
  // Taking the list out first means handlers see an empty hovered list and cannot disturb this
  // loop by changing it.
  hovered.swap(data.hovered);
  for (auto it = hovered.rbegin(); it != hovered.rend(); ++it) {
    if (*it) executeEvent(**it, PointerEventType::Exit, data);
  }
  data.pointerEnter.reset();
}

// Moving from Canvas/Panel/A to Canvas/Panel/B finds Panel as the common ancestor: A gets Exit, B
// gets Enter, and Canvas and Panel hear nothing. With no old object the common ancestor stays
// null, so the whole chain is entered.
void EventSystem::hover(PointerEventData& data, engine::GameObject* over) {
  engine::GameObject* old = data.pointerEnter.get();
  if (!over || !old) {
    exitAll(data);
    if (!over) return;
  }
  if (old == over) return;
  // Leave what is not shared with the new object's ancestry, then enter the
  // new chain up to the common ancestor.
  engine::GameObject* common = nullptr;
  for (engine::GameObject* o = over; o && old; o = parentOf(o)) {
    if (isAncestorOrSelf(o, old)) {
      common = o;
      break;
    }
  }
  for (engine::GameObject* o = old; o && o != common; o = parentOf(o)) {
    executeEvent(*o, PointerEventType::Exit, data);
    std::erase_if(data.hovered, [o](const engine::Ref<engine::GameObject>& r) { return r.get() == o || !r; });
  }
  data.pointerEnter = engine::makeRef(over);
  std::vector<engine::GameObject*> chain;
  for (engine::GameObject* o = over; o && o != common; o = parentOf(o)) chain.push_back(o);
  // The hovered list runs from the outermost object to the innermost.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) data.hovered.push_back(engine::makeRef(*it));
  // The innermost object hears Enter first; hovered and pointerEnter are already up to date by
  // then.
  for (engine::GameObject* o : chain) executeEvent(*o, PointerEventType::Enter, data);
}

void EventSystem::press(PointerEventData& data, engine::GameObject* over) {
  data.eligibleForClick = true;
  data.delta = {0, 0};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pressRaycast = data.currentRaycast;

  // Focus follows the press: to what takes focus under it, or nothing.
  setSelected(eventHandler(over, PointerEventType::Select));

  engine::GameObject* pressed = executeHierarchy(over, PointerEventType::Down, data);
  // A control that handles Click but not Down must still be recorded as pressed, or release could
  // not match it for the click.
  if (!pressed) pressed = eventHandler(over, PointerEventType::Click);
  // The gap runs from the previous press: presses at 1.0 s, 1.2 s and 1.6 s count 1, 2, then 1
  // again.
  bool again = pressed && data.clickCount > 0 && time_ - data.clickTime < kDoubleClickSeconds;
  data.clickCount = again ? data.clickCount + 1 : 1;
  data.clickTime = time_;
  data.pointerPress = engine::makeRef(pressed);
  data.rawPointerPress = engine::makeRef(over);
  engine::GameObject* dragged = eventHandler(over, PointerEventType::Drag);
  data.pointerDrag = engine::makeRef(dragged);
  // Sent after useDragThreshold was set to true above, so a handler's choice to clear it lasts for
  // this press.
  if (dragged) executeEvent(*dragged, PointerEventType::InitializePotentialDrag, data);
}

void EventSystem::drag(PointerEventData& data) {
  engine::GameObject* dragged = data.pointerDrag.get();
  if (!dragged) return;
  bool moving = data.delta.x != 0 || data.delta.y != 0;
  if (!data.dragging && moving) {
    // Measured straight from the press position, so slow movement adds up over frames. With a
    // threshold of 10, a press at (100, 100) starts dragging at (106, 108).
    bool past = !data.useDragThreshold || glm::length(data.position - data.pressPosition) >= dragThreshold_;
    if (past) {
      executeEvent(*dragged, PointerEventType::BeginDrag, data);
      data.dragging = true;
    }
  }
  // Not an else: the frame that sends BeginDrag sends its first Drag too.
  if (data.dragging && moving) {
    // Dragging something else than what was pressed cancels the press.
    if (data.pointerPress && data.pointerPress.get() != dragged) {
      executeEvent(*data.pointerPress, PointerEventType::Up, data);
      data.eligibleForClick = false;
      // Clearing the press keeps release from sending a second Up or a Click; pointerDrag stays,
      // so the drag goes on.
      data.pointerPress.reset();
      data.rawPointerPress.reset();
    }
    if (data.pointerDrag) executeEvent(*data.pointerDrag, PointerEventType::Drag, data);
  }
}

// With allowClick false, Up and EndDrag still go out so controls can leave their pressed state,
// but Click and Drop do not.
void EventSystem::release(PointerEventData& data, engine::GameObject* over, bool allowClick) {
  if (data.pointerPress) executeEvent(*data.pointerPress, PointerEventType::Up, data);
  engine::GameObject* clickHandler = eventHandler(over, PointerEventType::Click);
  // Compares click handlers rather than the graphics hit, so press and release may land on
  // different graphics of one control. A click rules out a Drop.
  if (allowClick && data.pointerPress && data.pointerPress.get() == clickHandler && data.eligibleForClick) {
    executeEvent(*data.pointerPress, PointerEventType::Click, data);
  } else if (allowClick && data.pointerDrag && data.dragging) {
    executeHierarchy(over, PointerEventType::Drop, data);
  }
  // Comes after Drop, so the drop target still sees dragging and pointerDrag set.
  if (data.pointerDrag && data.dragging) executeEvent(*data.pointerDrag, PointerEventType::EndDrag, data);
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress.reset();
  data.rawPointerPress.reset();
  data.pointerDrag.reset();
}

void EventSystem::process(const UiInputFrame& frame) {
  time_ += frame.unscaledDeltaTime;
  std::vector<std::int64_t> seen;
  for (const PointerInput& in : frame.pointers) {
    // The pointer is back in use: the navigation focus steps aside.
    const bool mouseMoved = in.id == kMousePointerId && lastMouse_ != glm::vec2(-1, -1) && in.position != lastMouse_;
    // (-1, -1) means no mouse sample yet, so the first one does not count as movement and leaves
    // the navigation focus alone.
    if (in.id == kMousePointerId) lastMouse_ = in.position;
    if (in.pressed || mouseMoved) setFocused(nullptr);
    seen.push_back(in.id);
    bool isNew = pointers_.find(in.id) == pointers_.end();
    PointerEventData& data = pointers_[in.id];
    if (isNew) {
      data.pointerId = in.id;
      // Starting at the current position makes the first delta zero instead of a jump from the
      // origin.
      data.position = in.position;
    }
    data.reset();
    data.delta = in.position - data.position;
    data.position = in.position;
    data.scrollDelta = in.id == kMousePointerId ? frame.scroll : glm::vec2(0, 0);
    std::vector<RaycastResult> hits;
    ui_.raycastLastLayout(in.position, hits);
    data.currentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    engine::GameObject* over = data.currentRaycast.gameObject;

    // Hover runs first so Enter precedes Down. A press and release in the same frame run both
    // steps, so a quick tap still clicks.
    if (in.hovering()) hover(data, over);
    if (in.pressed) press(data, over);
    if (in.held && !in.pressed) drag(data);
    if (in.released) {
      release(data, over, true);
      if (in.id != kMousePointerId) exitAll(data);
    }
    if (data.scrollDelta != glm::vec2(0, 0) && over) executeHierarchy(over, PointerEventType::Scroll, data);
    // Erased last, because data refers to this entry and the scroll step above still uses it.
    if (in.released && in.id != kMousePointerId) pointers_.erase(in.id);
  }
  // A finger that vanished without a release (cancelled touch): let go
  // without a click.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->first != kMousePointerId && std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
      release(it->second, nullptr, false);
      exitAll(it->second);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the pointers, so a key in the same frame as a press can show the focus again.
  for (NavKey key : frame.nav) navigate(key);
  // Keyboard input goes to the focused object.
  engine::GameObject* focus = selected_.get();
  if (focus && !focus->activeInHierarchy()) {
    setSelected(nullptr);
    focus = nullptr;
  }
  if (focus) {
    std::vector<UiBehaviour*> handlers = focus->getComponents<UiBehaviour>();
    for (UiBehaviour* h : handlers) {
      // A handler may move the selection; the remaining handlers of the old object then get no
      // input.
      if (selected_.get() != focus) break;
      if (!h->destroyed() && h->isActiveAndEnabled() && h->handles(PointerEventType::UpdateSelected)) {
        h->onUpdateSelected(frame);
      }
    }
  }
}

}  // namespace bh::ui
