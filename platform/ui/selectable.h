#pragma once
// The base of controls that take pointer presses: interactable or not (its
// own flag and every canvas group above), and a colour transition on its
// target graphic for the normal, highlighted, pressed and disabled states.
#include "platform/engine/ref.h"
#include "platform/ui/color.h"
#include "platform/ui/ui_behaviour.h"

namespace bh::ui {

class Graphic;

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of real time
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public UiBehaviour {
 public:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Its own flag and every canvas group above.
  bool isInteractable() const;

  Graphic* targetGraphic() const { return target_.get(); }
  void setTargetGraphic(Graphic* g);
  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& c) { colors_ = c; }

  SelectionState state() const;
  bool isPointerInside() const { return inside_ > 0; }
  bool isPointerDown() const { return down_ > 0; }
  // Has the navigation focus (shown highlighted); set by the event system.
  bool hasFocus() const { return focused_; }
  void setFocus(bool on) { focused_ = on; }

  std::uint32_t handledEvents() const override;
  void onPointerEnter(PointerEventData&) override;
  void onPointerExit(PointerEventData&) override;
  void onPointerDown(PointerEventData&) override;
  void onPointerUp(PointerEventData&) override;

 protected:
  // Applies the state colour at once (tests, first frame).
  void snapTransition();

 private:
  Color stateColor(SelectionState s) const;
  bool interactable_ = true;
  engine::Ref<Graphic> target_;
  ColorBlock colors_;
  int inside_ = 0;  // pointers over it
  int down_ = 0;    // pointers pressing it
  bool focused_ = false;
  Color from_{1, 1, 1, 1}, to_{1, 1, 1, 1};
  float fade_ = 1;  // 0..1 through the current fade
};

}  // namespace bh::ui
