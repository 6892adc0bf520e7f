#pragma once
// Turns pointers and keys into interface events, one pointer at a time:
// enter and exit as the pointer moves over objects (a finger only while it
// touches), down on press, drag after the pointer has moved past the drag
// threshold, then up and - when released over the same object that got the
// down - click. A press also moves the keyboard focus to the object under
// it that takes focus (input fields), or clears it.
//
// Navigation keys move a separate focus between the controls that can be
// pressed: the selectables of screen canvases that are interactable, shown
// and not covered by anything in front of them (so a window or popup on
// top keeps the focus to itself) and on the screen, on the canvas drawn on top of those that
// have any (a popup or window takes the focus from the screen beneath it).
// Up/down/left/right go to the nearest one
// in that direction, Accept presses the focused one as a pointer would
// (down, up, click), Back presses the visible control named "Close" or
// "Back". The first key only shows the focus (on the top-left control).
// Any pointer press or mouse movement hides it again.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/ui/event_data.h"
#include "platform/ui/ui_input.h"

namespace bh::ui {

class UiSystem;
class Selectable;

class EventSystem {
 public:
  explicit EventSystem(UiSystem& ui) : ui_(ui) {}

  void process(const UiInputFrame& frame);

  // Keyboard focus.
  engine::GameObject* selected() const { return selected_.get(); }
  void setSelected(engine::GameObject* object);

  // The control with the navigation focus (null when hidden).
  Selectable* focused() const;
  void setFocused(Selectable* control);
  // The controls navigation can reach now, in no particular order.
  std::vector<Selectable*> focusable() const;

  // The state of a pointer seen this or an earlier frame (fingers are
  // forgotten once lifted).
  const PointerEventData* pointer(std::int64_t id) const;
  // Whether the pointer was over a graphic that takes hits at its last ray cast.
  bool isPointerOverUi(std::int64_t id) const;

  // Pixels a pressed pointer must move before a drag begins.
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float px) { dragThreshold_ = px; }

 private:
  void hover(PointerEventData& data, engine::GameObject* over);
  void exitAll(PointerEventData& data);
  void press(PointerEventData& data, engine::GameObject* over);
  void drag(PointerEventData& data);
  void release(PointerEventData& data, engine::GameObject* over, bool allowClick);
  void navigate(NavKey key);
  void pressFocused(Selectable& control);

  UiSystem& ui_;
  std::map<std::int64_t, PointerEventData> pointers_;
  engine::Ref<engine::GameObject> selected_;
  engine::Ref<Selectable> focused_;
  glm::vec2 lastMouse_{-1, -1};
  float dragThreshold_ = 10;
  double time_ = 0;
};

}  // namespace bh::ui
