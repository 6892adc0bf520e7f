#pragma once
// A button: clicked by a press and a release over it while interactable.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"

namespace bh::ui {

class Button : public Selectable {
 public:
  UiAction<> onClick;

  std::uint32_t handledEvents() const override;
  void onPointerClick(PointerEventData&) override;
  // Clicks it from code (keyboard shortcuts); nothing when not interactable.
  void press();
};

// A two-state switch: a click flips it; its graphic (the check mark) shows
// while it is on.
class Toggle : public Selectable {
 public:
  UiAction<bool> onValueChanged;

  bool isOn() const { return on_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);

  std::uint32_t handledEvents() const override;
  void onPointerClick(PointerEventData&) override;
  void onUpdate() override;

 private:
  bool on_ = false;
  engine::Ref<Graphic> graphic_;
};

// A value between a minimum and a maximum set by pressing or dragging along
// the slider's rectangle; the fill grows from the left and the handle
// follows the value.
class RectTransform;
class Slider : public Selectable {
 public:
  UiAction<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void setFillRect(RectTransform* fill);
  void setHandleRect(RectTransform* handle);

  std::uint32_t handledEvents() const override;
  void onPointerDown(PointerEventData&) override;
  void onInitializePotentialDrag(PointerEventData&) override;
  void onDrag(PointerEventData&) override;
  void onUpdate() override;

 private:
  float clampValue(float v) const;
  void setFromPointer(const PointerEventData& d);
  void updateVisuals();
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_ = false;
  engine::Ref<RectTransform> fill_, handle_;
};

}  // namespace bh::ui
