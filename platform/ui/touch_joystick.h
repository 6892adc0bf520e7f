#pragma once
// The touch stick and the look pad. The control's own rectangle is where a
// finger may take it; its base and knob are child images it moves. Its
// positions, drag radius and scales are in stick units: one unit is
// `unitSize` canvas units (72 by default, a tenth of the reference height),
// so a drag radius of 1.5 is 108 canvas units and a rest position of
// (0, -2.5) lies 180 units below the control's pivot.
//
// A stick reads "Horizontal" and "Vertical" in [-1, 1]: the knob's offset
// from the base over the drag radius. A floating stick centres its base
// where the finger lands and is hidden while untouched; a fixed one stays
// at its rest position. A look pad reads the finger's movement this frame in
// stick units. Each control follows one finger; other fingers are free for
// other controls.
#include <string_view>

#include "platform/engine/ref.h"
#include "platform/ui/stick_model.h"
#include "platform/ui/ui_behaviour.h"

namespace bh::ui {

class RectTransform;

class TouchJoystick : public UiBehaviour {
 public:
  using Kind = StickModel::Kind;

  void onLateUpdate() override;
  void onDisable() override;

  void setKind(Kind kind);
  Kind kind() const { return model_.kind(); }

  float axis(std::string_view name);
  glm::vec2 axes();
  bool touched() const { return model_.touched(); }

  // ---- configuration (stick units) --------------------------------------
  void setSnapsToFinger(bool on) { model_.setSnapsToFinger(on); }
  bool snapsToFinger() const { return model_.snapsToFinger(); }
  void setHidesWhenNotTouched(bool on) { model_.setHidesWhenNotTouched(on); }
  bool hidesWhenNotTouched() const { return model_.hidesWhenNotTouched(); }
  void setDragRadius(float r) { model_.setDragRadius(r); }
  float dragRadius() const { return model_.dragRadius(); }
  void setRestPosition(glm::vec2 p) { model_.setRestPosition(p); }
  glm::vec2 restPosition() const { return model_.restPosition(); }
  void setUsable(bool on) { model_.setUsable(on); }
  bool usable() const { return model_.usable(); }
  void setUnitSize(float canvasUnits) { unit_ = canvasUnits > 0 ? canvasUnits : 1; }
  float unitSize() const { return unit_; }

  // ---- visuals -----------------------------------------------------------
  void setBase(RectTransform* base) { base_ = engine::makeRef(base); }
  void setKnob(RectTransform* knob) { knob_ = engine::makeRef(knob); }
  RectTransform* base() const { return base_.get(); }
  RectTransform* knob() const { return knob_.get(); }
  void setBaseScale(float s) { baseScale_ = s; }
  void setKnobScale(float s) { knobScale_ = s; }
  float baseScale() const { return baseScale_; }
  float knobScale() const { return knobScale_; }
  // Shown at all (besides hiding while untouched).
  void setBaseVisible(bool on) { baseVisible_ = on; }
  void setKnobVisible(bool on) { knobVisible_ = on; }
  bool baseShown() const;
  bool knobShown() const;
  const StickModel& model() const { return model_; }

  std::uint32_t handledEvents() const override;
  void onPointerDown(PointerEventData&) override;
  void onInitializePotentialDrag(PointerEventData&) override;
  void onDrag(PointerEventData&) override;
  void onPointerUp(PointerEventData&) override;

 private:
  bool toStick(const PointerEventData& d, glm::vec2& out) const;
  void newFrame();
  void updateVisuals();

  StickModel model_;
  float unit_ = 72;
  engine::Ref<RectTransform> base_, knob_;
  float baseScale_ = 1, knobScale_ = 1;
  bool baseVisible_ = true, knobVisible_ = true;
  std::uint64_t frame_ = 0;
};

}  // namespace bh::ui
