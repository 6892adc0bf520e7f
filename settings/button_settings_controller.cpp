/*
 * Moves the preview buttons under the pointer and writes their places, sizes and styles to the
 * store. The pointer listeners select a button and record the newest position, the late update
 * applies it, and the release stores the positions. Sizes travel the other way: they are stored
 * first, and the previews are then placed again from the store. Each path that changes a stored
 * value ends in SaveNewSettings, after its writes, so a listener that rereads the store finds the
 * new values.
 */
#include "settings/button_settings_controller.h"

#include <string>

#include "core/uplayer_prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_data.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"
#include "settings/button_layout.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"

namespace bh {

using S = SettingsList;

// An index outside the enum falls through to melee, as in indexOf. The result is null while that
// button's reference is empty, so callers check it.
ui::RectTransform* ButtonSettingsController::button(int index) const {
  switch (index) {
    case ButtonLayout::Shoot: return shootButton.get();
    case ButtonLayout::Reload: return reloadButton.get();
    case ButtonLayout::Aim: return aimButton.get();
    case ButtonLayout::Switch: return switchButton.get();
    default: return meleeButton.get();
  }
}

int ButtonSettingsController::indexOf(const ui::RectTransform* b) const {
  // Melee needs no test of its own because it is the fallback result. The null check on `b`
  // matters: without it a null pointer would match the first slot whose reference is empty.
  for (int i = 0; i < ButtonLayout::Melee; ++i)
    if (b && b == button(i)) return i;
  return ButtonLayout::Melee;
}

// ---- lifecycle --------------------------------------------------------------

void ButtonSettingsController::onCreate() {
  for (int i = 0; i < ButtonLayout::kButtons; ++i) bindPreviewButton(button(i));
}

void ButtonSettingsController::onStart() {
  // A reference that is already set is kept; the lookup only fills an empty one.
  if (!settingsController) settingsController = engine::makeRef(getComponent<SettingsController>());
  UpdateButtonTransforms();
}

void ButtonSettingsController::onDisable() {
  // The window closed under a finger: the button stays where it was last
  // stored, not half-way.
  if (currentlySelectedButton) {
    currentlySelectedButton.reset();
    // A movement still pending here has to be dropped. followPointer leaves moved_ set while
    // nothing is selected, so the next button pressed would jump to the old drag position.
    dragging_ = moved_ = false;
    UpdateButtonTransforms();
  }
}

void ButtonSettingsController::bindPreviewButton(ui::RectTransform* b) {
  if (!b) return;
  auto* trigger = b->getComponent<ui::EventTrigger>();
  // A trigger already on the button is reused, so its other listeners stay beside these.
  if (!trigger) trigger = &b->gameObject().addComponent<ui::EventTrigger>();
  // While one finger drags, a press by a second finger is ignored, so the selection cannot change
  // in the middle of a drag.
  trigger->on(ui::PointerEventType::Down).addListener(*this, [this, b](ui::PointerEventData& d) {
    // Not while the page fades or the window is not usable.
    if (dragging_ || !ui::groupStateOf(b->gameObject()).interactable) return;
    SelectButton(b);
    dragging_ = true;
    dragPointer_ = d.pointerId;
  });
  // Follows from the first movement, not after a drag threshold.
  trigger->on(ui::PointerEventType::InitializePotentialDrag).addListener(*this, [](ui::PointerEventData& d) {
    d.useDragThreshold = false;
  });
  trigger->on(ui::PointerEventType::Drag).addListener(*this, [this](ui::PointerEventData& d) {
    // Only the pointer that started the drag counts. The listener just records the position, so
    // several drag events in one frame cost a single move in onLateUpdate, to the last of them.
    if (!dragging_ || d.pointerId != dragPointer_) return;
    dragTo_ = d.position;
    moved_ = true;
  });
  trigger->on(ui::PointerEventType::Up).addListener(*this, [this](ui::PointerEventData& d) {
    // The release of another finger must not end the drag, hence the same pointer test as for
    // movement.
    if (!dragging_ || d.pointerId != dragPointer_) return;
    // A drag's last step may come with the release; a tap moves nothing.
    if (d.position != d.pressPosition) {
      dragTo_ = d.position;
      moved_ = true;
    }
    DeselectButton();
  });
}

void ButtonSettingsController::onLateUpdate() { followPointer(); }

void ButtonSettingsController::followPointer() {
  ui::RectTransform* selected = currentlySelectedButton.get();
  // Without the moved_ test a plain press would move the button to dragTo_, which may still hold
  // the end of an earlier drag.
  if (!selected || !moved_) return;
  moved_ = false;
  selected->setScreenPosition(dragTo_);
}

// ---- selection and the layout -------------------------------------------------

void ButtonSettingsController::SelectButton(ui::RectTransform* b) {
  // Both references start on the same button but end differently: the release clears the first,
  // while the second stays so that the size controls still have a target once the finger is up.
  currentlySelectedButton = engine::makeRef(b);
  currentlySelectedSizeButton = engine::makeRef(b);
}

// The order matters: followPointer needs the selection to still be set, and SaveButtonTransforms
// reads the positions from the buttons, so the last move has to be applied before both the reset
// and the save.
void ButtonSettingsController::DeselectButton() {
  // A last movement that came with the release still counts.
  followPointer();
  currentlySelectedButton.reset();
  dragging_ = false;
  SaveButtonTransforms();
}

void ButtonSettingsController::UpdateButtonTransforms() {
  engine::GameContext& ctx = context();
  for (int i = 0; i < ButtonLayout::kButtons; ++i) {
    ui::RectTransform* b = button(i);
    // A layout may lack some of the buttons; those are skipped here and in SaveButtonTransforms,
    // and their stored values stay untouched.
    if (!b) continue;
    const ButtonLayout::Rect stored = ButtonLayout::read(ctx, i);
    b->setAnchoredPosition(stored.position);
    b->setSizeDelta(stored.size);
  }
  SettingsLog::AddLogMsg(ctx, "button_transforms_updated");
}

// Writes positions only. Sizes reach the store through changeSize and storeDefaults, so a drag
// never alters them.
void ButtonSettingsController::SaveButtonTransforms() {
  for (int i = 0; i < ButtonLayout::kButtons; ++i) {
    ui::RectTransform* b = button(i);
    if (!b) continue;
    const ButtonLayout::Keys& k = ButtonLayout::keys()[static_cast<size_t>(i)];
    SetFloat(k.posX, b->anchoredPosition().x);
    SetFloat(k.posY, b->anchoredPosition().y);
  }
  SaveNewSettings();
}

void ButtonSettingsController::ResetButtonTransforms() {
  // The defaults go into the store first because UpdateButtonTransforms places the previews from
  // there.
  ButtonLayout::storeDefaults(context());
  SettingsLog::AddLogMsg(context(), "button_transforms_reset");
  UpdateButtonTransforms();
  SaveNewSettings();
}

// Shared by the width and height controls. The new size starts from the stored value, not from the
// preview's rectangle, and a step past either limit lands exactly on the opposite one, with no
// remainder carried over. With limits of 80 and 600, 595 + 10 = 605 becomes 80, and 80 - 10 = 70
// becomes 600; 600 itself is still allowed.
void ButtonSettingsController::changeSize(int i, bool width) {
  ui::RectTransform* selected = currentlySelectedSizeButton.get();
  if (!selected) return;
  const ButtonLayout::Keys& k = ButtonLayout::keys()[static_cast<size_t>(indexOf(selected))];
  const std::string_view key = width ? k.width : k.height;
  const float lowest = static_cast<float>(width ? S::buttons_min_width : S::buttons_min_height);
  const float highest = static_cast<float>(width ? S::buttons_max_width : S::buttons_max_height);
  float size = GetFloat(key) + static_cast<float>(i);
  if (size > highest)
    size = lowest;
  else if (size < lowest)
    size = highest;
  SetFloat(key, size);
  // Must follow the write, since the preview gets its new size from the store.
  UpdateButtonTransforms();
  SettingsLog::AddLogMsg(context(), width ? "modified_button_width" : "modified_button_height");
  SaveNewSettings();
}

void ButtonSettingsController::ChangeSelectedButtonWidth(int i) { changeSize(i, true); }
void ButtonSettingsController::ChangeSelectedButtonHeight(int i) { changeSize(i, false); }

std::optional<engine::Vec2> ButtonSettingsController::SelectedButtonSize() const {
  const ui::RectTransform* selected = currentlySelectedSizeButton.get();
  if (!selected) return std::nullopt;
  // Reads the store rather than the preview, so the answer follows the same default rule as the
  // layout itself.
  return ButtonLayout::read(context(), indexOf(selected)).size;
}

// ---- style ----------------------------------------------------------------------

void ButtonSettingsController::ChangeButtonTextVisibility(int i) {
  if (i == 0) {
    SetBool(S::show_button_text_key, S::show_button_text_default);
  } else {
    // The sign and amount of `i` play no part here: -1 and 1 both flip the value. Only this branch
    // writes a log line, after the flip, so it reports the new state.
    SetBool(S::show_button_text_key, !GetBool(S::show_button_text_key));
    SettingsLog::AddLogMsg(context(), std::string("show_button_text = ") +
                                          (GetBool(S::show_button_text_key) ? "True" : "False"));
  }
  SaveNewSettings();
}

// Common path of frame, colour and opacity. A step of 0 stores the default without looking at the
// current value; any other step hands the current value and the limits to WrapStep and stores what
// it returns.
void ButtonSettingsController::stepStyle(std::string_view key, std::int32_t min, std::int32_t max,
                                         std::int32_t defaultValue, int i) {
  SetInt(key, i == 0 ? defaultValue : SettingsController::WrapStep(GetInt(key), i, min, max));
  SaveNewSettings();
}

void ButtonSettingsController::ChangeButtonFrame(int i) {
  stepStyle(S::button_frame_key, S::button_frame_min, S::button_frame_max, S::button_frame_default, i);
}

void ButtonSettingsController::ChangeButtonColor(int i) {
  stepStyle(S::button_color_key, S::button_color_min, S::button_color_max, S::button_color_default, i);
}

void ButtonSettingsController::ChangeButtonOpacity(int i) {
  stepStyle(S::button_opacity_key, S::button_opacity_min, S::button_opacity_max, S::button_opacity_default, i);
}

void ButtonSettingsController::SaveNewSettings() {
  // The settings controller beside it may start after this editor: look
  // again rather than lose the event.
  if (!settingsController) settingsController = engine::makeRef(getComponent<SettingsController>());
  // With no settings controller on the object no event is raised, but the values the callers wrote
  // beforehand remain in the store.
  if (SettingsController* settings = settingsController.get()) settings->SaveNewSettings();
}

// ---- pass-throughs -----------------------------------------------------------------

float ButtonSettingsController::GetFloat(std::string_view key) const { return UPlayerPrefs::GetFloat(context(), key); }
void ButtonSettingsController::SetFloat(std::string_view key, float value) {
  UPlayerPrefs::SetFloat(context(), key, value);
}
bool ButtonSettingsController::GetBool(std::string_view key) const { return UPlayerPrefs::GetBool(context(), key); }
void ButtonSettingsController::SetBool(std::string_view key, bool value) {
  UPlayerPrefs::SetBool(context(), key, value);
}
std::int32_t ButtonSettingsController::GetInt(std::string_view key) const {
  return UPlayerPrefs::GetInt(context(), key);
}
void ButtonSettingsController::SetInt(std::string_view key, std::int32_t value) {
  UPlayerPrefs::SetInt(context(), key, value);
}

}  // namespace bh
