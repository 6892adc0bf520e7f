#pragma once
// The logic of a touch stick and of a look pad, free of widgets: one finger
// at a time drives it; positions are in the control's own units (see
// TouchJoystick for how they map to the canvas).
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace bh::ui {

class StickModel {
 public:
  enum class Kind {
    Stick,    // axes: knob offset over the drag radius, each in [-1, 1]
    LookPad,  // axes: finger movement this frame, unbounded
  };

  explicit StickModel(Kind kind = Kind::Stick) : kind_(kind) {}

  // ---- configuration -------------------------------------------------
  void setSnapsToFinger(bool v) { snapsToFinger_ = v; }    // floating: the base centres where the finger lands
  void setHidesWhenNotTouched(bool v) { hides_ = v; }
  void setDragRadius(float r) { radius_ = r > 0 ? r : 0; }
  void setRestPosition(glm::vec2 p);                      // base and knob when untouched
  // An unusable control lets go of its finger and ignores new ones.
  void setUsable(bool usable);
  bool snapsToFinger() const { return snapsToFinger_; }
  bool hidesWhenNotTouched() const { return hides_; }
  float dragRadius() const { return radius_; }
  glm::vec2 restPosition() const { return rest_; }
  bool usable() const { return usable_; }
  Kind kind() const { return kind_; }

  // ---- fingers -------------------------------------------------------
  // True when this finger now drives the control.
  bool press(std::int64_t pointerId, glm::vec2 position);
  void move(std::int64_t pointerId, glm::vec2 position);
  void release(std::int64_t pointerId);
  // Starts a new frame: the look pad's movement is counted again from zero.
  void beginFrame() { delta_ = {0, 0}; }

  // ---- reading -------------------------------------------------------
  // "Horizontal" and "Vertical"; 0 for any other name.
  float axis(std::string_view name) const;
  glm::vec2 axes() const;
  bool touched() const { return finger_.has_value(); }
  std::optional<std::int64_t> finger() const { return finger_; }
  glm::vec2 basePosition() const { return base_; }
  glm::vec2 knobPosition() const { return knob_; }
  // Whether the base and knob are drawn now.
  bool visible() const { return !hides_ || touched(); }

 private:
  void placeKnob(glm::vec2 finger);

  Kind kind_;
  bool snapsToFinger_ = true;
  bool hides_ = true;
  bool usable_ = true;
  float radius_ = 1.5f;
  glm::vec2 rest_{0, 0};
  glm::vec2 base_{0, 0};
  glm::vec2 knob_{0, 0};
  glm::vec2 last_{0, 0};
  glm::vec2 delta_{0, 0};
  std::optional<std::int64_t> finger_;
};

}  // namespace bh::ui
