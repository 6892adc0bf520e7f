/*
 * Delivers interface events to an object's components and lets plain lambdas listen for them.
 * eventHandler climbs from the hit object to the nearest one with a live handler, executeEvent
 * runs the handlers there through call, and executeHierarchy joins the two. EventTrigger plugs
 * into that path: on() sets a bit in mask_, handledEvents shows it to the search, and fire invokes
 * the listeners.
 */
#include "platform/ui/ui_behaviour.h"

#include <bit>

#include "platform/engine/object.h"

namespace bh::ui {

const char* toString(PointerEventType type) {
  switch (type) {
    case PointerEventType::Enter: return "enter";
    case PointerEventType::Exit: return "exit";
    case PointerEventType::Down: return "down";
    case PointerEventType::Up: return "up";
    case PointerEventType::Click: return "click";
    case PointerEventType::InitializePotentialDrag: return "initializePotentialDrag";
    case PointerEventType::BeginDrag: return "beginDrag";
    case PointerEventType::Drag: return "drag";
    case PointerEventType::EndDrag: return "endDrag";
    case PointerEventType::Drop: return "drop";
    case PointerEventType::Scroll: return "scroll";
    case PointerEventType::Select: return "select";
    case PointerEventType::Deselect: return "deselect";
    case PointerEventType::UpdateSelected: return "updateSelected";
  }
  return "?";
}

namespace {

void call(UiBehaviour& h, PointerEventType type, PointerEventData& d) {
  switch (type) {
    case PointerEventType::Enter: h.onPointerEnter(d); break;
    case PointerEventType::Exit: h.onPointerExit(d); break;
    case PointerEventType::Down: h.onPointerDown(d); break;
    case PointerEventType::Up: h.onPointerUp(d); break;
    case PointerEventType::Click: h.onPointerClick(d); break;
    case PointerEventType::InitializePotentialDrag: h.onInitializePotentialDrag(d); break;
    case PointerEventType::BeginDrag: h.onBeginDrag(d); break;
    case PointerEventType::Drag: h.onDrag(d); break;
    case PointerEventType::EndDrag: h.onEndDrag(d); break;
    case PointerEventType::Drop: h.onDrop(d); break;
    case PointerEventType::Scroll: h.onScroll(d); break;
    case PointerEventType::Select: h.onSelect(); break;
    case PointerEventType::Deselect: h.onDeselect(); break;
    case PointerEventType::UpdateSelected: break;  // needs the input frame; sent by the event system
  }
}

}  // namespace

bool executeEvent(engine::GameObject& object, PointerEventType type, PointerEventData& data) {
  bool any = false;
  // A handler may add or destroy components: collect first, check each again.
  std::vector<UiBehaviour*> handlers = object.getComponents<UiBehaviour>();
  // Held apart from the object, so the loop can still ask whether the object is alive after a
  // handler has destroyed it.
  auto token = object.aliveToken();
  for (UiBehaviour* h : handlers) {
    if (!token->alive) break;
    if (h->destroyed() || !h->isActiveAndEnabled() || !h->handles(type)) continue;
    call(*h, type, data);
    // UpdateSelected counts as handled too, although call runs no hook for it.
    any = true;
  }
  return any;
}

engine::GameObject* eventHandler(engine::GameObject* start, PointerEventType type) {
  for (engine::GameObject* o = start; o;) {
    for (UiBehaviour* h : o->getComponents<UiBehaviour>()) {
      // A disabled handler does not stop the climb; the search goes on to the parent.
      if (h->isActiveAndEnabled() && h->handles(type)) return o;
    }
    engine::Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

engine::GameObject* executeHierarchy(engine::GameObject* start, PointerEventType type, PointerEventData& data) {
  engine::GameObject* target = eventHandler(start, type);
  if (target) executeEvent(*target, type, data);
  return target;
}

// The event's bit position, used as the index into actions_: a value of 4 gives 2, and 0 gives 32,
// which on() turns away.
int EventTrigger::slot(PointerEventType type) {
  return std::countr_zero(static_cast<std::uint32_t>(type));
}

UiAction<PointerEventData&>& EventTrigger::on(PointerEventType type) {
  int i = slot(type);
  // fire never reaches unsupported_, so a listener added to it is not called.
  if (i >= kSlots) return unsupported_;
  // Asking for the action is enough to set the bit, and removing listeners does not clear it, so
  // the object goes on taking the event ahead of its parents.
  mask_ |= 1u << i;
  return actions_[static_cast<std::size_t>(i)];
}

std::uint32_t EventTrigger::handledEvents() const { return mask_; }

// Has no range check: it relies on the overrides in the header passing events that have a slot.
void EventTrigger::fire(PointerEventType type, PointerEventData& d) {
  actions_[static_cast<std::size_t>(slot(type))].invoke(d);
}

}  // namespace bh::ui
