#pragma once
// Components that take interface events derive from UiBehaviour, say which
// events they handle and override those hooks. The event system sends an
// event to the nearest object at or above the hit that handles it (every
// such component on that object gets it).
#include <array>
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/ui/event_data.h"
#include "platform/ui/ui_action.h"

namespace bh::ui {

class UiBehaviour : public engine::Component {
 public:
  // Bits of PointerEventType.
  virtual std::uint32_t handledEvents() const { return 0; }
  bool handles(PointerEventType type) const { return (handledEvents() & static_cast<std::uint32_t>(type)) != 0; }

  virtual void onPointerEnter(PointerEventData&) {}
  virtual void onPointerExit(PointerEventData&) {}
  virtual void onPointerDown(PointerEventData&) {}
  virtual void onPointerUp(PointerEventData&) {}
  virtual void onPointerClick(PointerEventData&) {}
  virtual void onInitializePotentialDrag(PointerEventData&) {}
  virtual void onBeginDrag(PointerEventData&) {}
  virtual void onDrag(PointerEventData&) {}
  virtual void onEndDrag(PointerEventData&) {}
  virtual void onDrop(PointerEventData&) {}
  virtual void onScroll(PointerEventData&) {}
  virtual void onSelect() {}
  virtual void onDeselect() {}
  // Each frame while this object has the keyboard focus.
  virtual void onUpdateSelected(const UiInputFrame&) {}
};

// Calls that event on every live handler of `object`, in component order;
// once a handler has asked for the object's destruction the rest are
// skipped. False when it has none.
bool executeEvent(engine::GameObject& object, PointerEventType type, PointerEventData& data);
// The nearest object at or above `start` with a live handler of `type`.
engine::GameObject* eventHandler(engine::GameObject* start, PointerEventType type);
// executeEvent on eventHandler(start); the object that took it, or null.
engine::GameObject* executeHierarchy(engine::GameObject* start, PointerEventType type, PointerEventData& data);

// Lambdas for pointer events, for controls that are not buttons: the press
// and release of the fire button, a hold-to-buy station, a draggable
// preview button.
class EventTrigger : public UiBehaviour {
 public:
  UiAction<PointerEventData&>& on(PointerEventType type);
  std::uint32_t handledEvents() const override;

  void onPointerEnter(PointerEventData& d) override { fire(PointerEventType::Enter, d); }
  void onPointerExit(PointerEventData& d) override { fire(PointerEventType::Exit, d); }
  void onPointerDown(PointerEventData& d) override { fire(PointerEventType::Down, d); }
  void onPointerUp(PointerEventData& d) override { fire(PointerEventType::Up, d); }
  void onPointerClick(PointerEventData& d) override { fire(PointerEventType::Click, d); }
  void onInitializePotentialDrag(PointerEventData& d) override { fire(PointerEventType::InitializePotentialDrag, d); }
  void onBeginDrag(PointerEventData& d) override { fire(PointerEventType::BeginDrag, d); }
  void onDrag(PointerEventData& d) override { fire(PointerEventType::Drag, d); }
  void onEndDrag(PointerEventData& d) override { fire(PointerEventType::EndDrag, d); }
  void onDrop(PointerEventData& d) override { fire(PointerEventType::Drop, d); }
  void onScroll(PointerEventData& d) override { fire(PointerEventType::Scroll, d); }

 private:
  static constexpr int kSlots = 11;  // the pointer events, Enter .. Scroll
  void fire(PointerEventType type, PointerEventData& d);
  static int slot(PointerEventType type);
  std::array<UiAction<PointerEventData&>, kSlots> actions_;
  UiAction<PointerEventData&> unsupported_;  // focus events are not offered here
  std::uint32_t mask_ = 0;
};

}  // namespace bh::ui
