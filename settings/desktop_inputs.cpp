#include "settings/desktop_inputs.h"

#include <algorithm>

#include "core/global.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/input/bindings.h"
#include "platform/input/context_input.h"
#include "platform/input/stick_shape.h"
#include "settings/input_bindings.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/ui_inputs.h"

namespace bh {

namespace act = input::actions;

namespace {

// A held state that follows a button from its press to its release; `mine`
// remembers that this press set it, so a touch button's state is left alone.
void followButton(const input::InputState& raw, std::string_view action, bool& state, bool& mine) {
  if (raw.actionDown(action)) {
    state = true;
    mine = true;
  } else if (mine && !raw.actionHeld(action)) {
    state = false;
    mine = false;
  }
}

// A stored number inside its range, else the default (no store, or a value
// from an older or damaged file).
int storedOr(engine::GameContext& ctx, std::string_view key, int min, int max, int fallback) {
  const int v = UPlayerPrefs::GetInt(ctx, key);
  return v >= min && v <= max ? v : fallback;
}

}  // namespace

void DesktopInputs::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { readSettings(); });
  readSettings();
}

void DesktopInputs::readSettings() {
  using L = SettingsList;
  engine::GameContext& ctx = context();
  invertSetting_ = UPlayerPrefs::GetBool(ctx, L::invert_look_key);
  const int mouse = storedOr(ctx, L::sensitivity_key, L::sensitivity_min, L::sensitivity_max, L::sensitivity_default);
  const int pad = storedOr(ctx, L::controller_sensitivity_key, L::controller_sensitivity_min,
                           L::controller_sensitivity_max, L::controller_sensitivity_default);
  // The player multiplies the look input by 3.5 x the mouse sensitivity;
  // dividing that out gives the stick its own sensitivity.
  padSensitivity_ = padTurnPerStep * (static_cast<float>(pad) / L::controller_sensitivity_default) /
                    (3.5f * static_cast<float>(mouse));
  deadZone_ = static_cast<float>(storedOr(ctx, L::controller_dead_zone_key, L::controller_dead_zone_min,
                                          L::controller_dead_zone_max, L::controller_dead_zone_default)) /
              100.f;
  curve_ = static_cast<float>(
      storedOr(ctx, L::controller_curve_key, L::controller_curve_min, L::controller_curve_max, L::controller_curve_default));
  bindings::load(ctx);
}

engine::Vec2 DesktopInputs::padLook() const {
  const glm::vec2 shaped =
      input::shapeStick(input::inputState(context()).stick(input::PadStick::Right), deadZone_, curve_);
  return {shaped.x * padSensitivity_, shaped.y * padSensitivity_};
}

void DesktopInputs::onUpdate() {
  Inputs::Shared& in = Inputs::shared(context());
  const input::InputState& raw = input::inputState(context());
  if (!Global::MouseLocked(context())) {
    releaseHeld();
  } else {
    followButton(raw, act::kFire, in.triggerState, firing_);
    followButton(raw, act::kMelee, in.meleeState, meleeing_);
    if (raw.actionDown(act::kAim)) in.tryAiming = true;
    if (raw.actionDown(act::kReload)) in.tryReload = true;
    if (raw.actionDown(act::kSwitchWeapon)) in.trySwitchWeapon = true;
  }
  // Beside a live UIInputs the axes come after its controls are read.
  const UIInputs* touch = getComponent<UIInputs>();
  if (!touch || !touch->isActiveAndEnabled()) applyAxes(false, false);
}

void DesktopInputs::applyAxes(bool stickRead, bool padRead) {
  Inputs::Shared& in = Inputs::shared(context());
  const input::InputState& raw = input::inputState(context());
  const bool playing = Global::MouseLocked(context());

  engine::Vec2 move{0.f, 0.f};
  engine::Vec2 look{0.f, 0.f};
  if (playing) {
    move = {raw.actionAxis(act::kMoveLeft, act::kMoveRight), raw.actionAxis(act::kMoveBack, act::kMoveForward)};
    const glm::vec2 stick = input::shapeStick(raw.stick(input::PadStick::Left), deadZone_, 1.f);
    move = {std::clamp(move.x + stick.x, -1.f, 1.f), std::clamp(move.y + stick.y, -1.f, 1.f)};
    // The player applies the look input once per fixed step; spreading this
    // frame's motion over the fixed steps of a frame keeps the turn per
    // pixel the same at any frame rate.
    const float dt = clock().deltaTime;
    if (dt > 0.f) {
      const engine::Vec2 pixels = raw.pointerDelta();
      const float perStep = lookScale * clock().fixedDeltaTime / dt;
      look = {pixels.x * perStep, -pixels.y * perStep};
    }
    // The stick is a rate: the same value each step turns evenly.
    const engine::Vec2 pad = padLook();
    look = {look.x + pad.x, look.y + pad.y};
    if (invertLook != invertSetting_) look.y = -look.y;
  }

  if (move != engine::Vec2{0.f, 0.f} || lastMove_ != engine::Vec2{0.f, 0.f}) {
    const engine::Vec2 base = stickRead ? engine::Vec2{in.horizontal, in.vertical} : engine::Vec2{0.f, 0.f};
    in.horizontal = std::clamp(base.x + move.x, -1.f, 1.f);
    in.vertical = std::clamp(base.y + move.y, -1.f, 1.f);
  }
  if (look != engine::Vec2{0.f, 0.f} || lastLook_ != engine::Vec2{0.f, 0.f}) {
    const engine::Vec2 base = padRead ? engine::Vec2{in.mouseX, in.mouseY} : engine::Vec2{0.f, 0.f};
    in.mouseX = base.x + look.x;
    in.mouseY = base.y + look.y;
  }
  lastMove_ = move;
  lastLook_ = look;
}

void DesktopInputs::releaseHeld() {
  Inputs::Shared& in = Inputs::shared(context());
  if (firing_) in.triggerState = false;
  if (meleeing_) in.meleeState = false;
  firing_ = meleeing_ = false;
}

void DesktopInputs::onDisable() {
  settingsSub_.reset();
  releaseHeld();
  Inputs::Shared& in = Inputs::shared(context());
  if (lastMove_ != engine::Vec2{0.f, 0.f}) in.horizontal = in.vertical = 0.f;
  if (lastLook_ != engine::Vec2{0.f, 0.f}) in.mouseX = in.mouseY = 0.f;
  lastMove_ = lastLook_ = {0.f, 0.f};
}

}  // namespace bh
