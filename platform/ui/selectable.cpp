/*
 * Derives a selection state from pointer counts, focus and interactability, and tints the target
 * graphic to match. The pointer handlers only change the counts; the next onUpdate notices that
 * the wanted colour differs from the fade's goal and starts a new fade. Creation, enabling and a
 * change of target skip the fade through snapTransition.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace bh::ui {

void Selectable::onCreate() {
  if (!target_) target_ = engine::makeRef(getComponent<Graphic>());
  snapTransition();
}

void Selectable::onEnable() { snapTransition(); }

// Clears the counts so that a hover or press under way does not carry over to the next enable, and
// gives the graphic its untinted colour back.
void Selectable::onDisable() {
  inside_ = down_ = 0;
  focused_ = false;
  if (Graphic* g = target_.get()) g->setTint(kWhite);
}

void Selectable::setTargetGraphic(Graphic* g) {
  if (Graphic* old = target_.get()) old->setTint(kWhite);
  target_ = engine::makeRef(g);
  snapTransition();
}

bool Selectable::isInteractable() const { return interactable_ && groupStateOf(gameObject()).interactable; }

// The order sets the priority: a control disabled in mid-press shows Disabled, and a press
// outranks hover and focus.
SelectionState Selectable::state() const {
  if (!isInteractable()) return SelectionState::Disabled;
  if (down_ > 0) return SelectionState::Pressed;
  if (inside_ > 0 || focused_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::stateColor(SelectionState s) const {
  Color c = colors_.normal;
  switch (s) {
    case SelectionState::Normal: c = colors_.normal; break;
    case SelectionState::Highlighted: c = colors_.highlighted; break;
    case SelectionState::Pressed: c = colors_.pressed; break;
    case SelectionState::Disabled: c = colors_.disabled; break;
  }
  // The multiplier scales alpha too: at 2, the default disabled colour clamps to opaque white.
  return glm::clamp(c * colors_.colorMultiplier, Color(0), Color(1));
}

void Selectable::snapTransition() {
  to_ = from_ = stateColor(state());
  fade_ = 1;
  if (Graphic* g = target_.get()) g->setTint(to_);
}

void Selectable::onUpdate() {
  Graphic* g = target_.get();
  if (!g) return;
  Color want = stateColor(state());
  if (want != to_) {
    // Starting from the tint now shown avoids a jump when the state changes in mid-fade.
    from_ = g->tint();
    to_ = want;
    fade_ = 0;
  }
  if (fade_ < 1) {
    // With a duration of 0.1, a frame of 0.02 seconds advances the fade by 0.2; a duration of zero
    // finishes it in this update.
    float step = colors_.fadeDuration > 0 ? clock().unscaledDeltaTime / colors_.fadeDuration : 1;
    fade_ = std::min(1.0f, fade_ + step);
  }
  g->setTint(from_ + (to_ - from_) * fade_);
}

std::uint32_t Selectable::handledEvents() const {
  return PointerEventType::Enter | PointerEventType::Exit | PointerEventType::Down | PointerEventType::Up;
}

void Selectable::onPointerEnter(PointerEventData&) { ++inside_; }
void Selectable::onPointerExit(PointerEventData&) { inside_ = std::max(0, inside_ - 1); }
void Selectable::onPointerDown(PointerEventData&) {
  if (isInteractable()) ++down_;
}
// The floor absorbs the release of a press that was never counted or was cleared by onDisable.
void Selectable::onPointerUp(PointerEventData&) { down_ = std::max(0, down_ - 1); }

}  // namespace bh::ui
