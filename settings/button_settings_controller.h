#pragma once
// The touch-layout editor on the settings window's buttons page, beside
// SettingsController: the five preview buttons follow the finger (or the
// mouse) that presses them and their places are stored on release; the
// width and height controls resize the button pressed last (80 to 600,
// wrapping to the far end); colour, frame, opacity and caption visibility
// apply to all five. Everything goes into the store through the layout and
// style keys, which the match HUD reads for the real buttons.
//
// Stored coordinates are anchored positions in the 1280 x 720 reference
// canvas with the buttons anchored at its centre, as the HUD places them.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "settings/button_layout_editor.h"
#include "settings/settings_ui_controller.h"

namespace bh::ui {
class RectTransform;
struct PointerEventData;
}  // namespace bh::ui

namespace bh {

class SettingsController;

class ButtonSettingsController : public engine::Component,
                                 public ButtonLayoutEditor,
                                 public ButtonSizeSelection {
 public:
  // On the same object, found when first asked for.
  engine::Ref<SettingsController> settingsController;
  engine::Ref<ui::RectTransform> shootButton, reloadButton, aimButton, switchButton, meleeButton;
  // The button being dragged (from press to release) and the one the size
  // controls change (the one pressed last).
  engine::Ref<ui::RectTransform> currentlySelectedButton;
  engine::Ref<ui::RectTransform> currentlySelectedSizeButton;

  void onCreate() override;
  void onStart() override;
  void onDisable() override;
  void onLateUpdate() override;

  // A preview button is pressed / released.
  void SelectButton(ui::RectTransform* button);
  void DeselectButton();

  // Places the preview buttons as stored; logs "button_transforms_updated".
  void UpdateButtonTransforms();
  // Stores where the five preview buttons are now.
  void SaveButtonTransforms();
  // Stores the default layout; logs "button_transforms_reset".
  void ResetButtonTransforms() override;

  // Steps the size of the button pressed last by `i` (nothing while none
  // has been pressed).
  void ChangeSelectedButtonWidth(int i);
  void ChangeSelectedButtonHeight(int i);
  // 0 stores the default, any other value toggles the captions / steps the
  // style with the settings' wrap rule.
  void ChangeButtonTextVisibility(int i);
  void ChangeButtonFrame(int i);
  void ChangeButtonColor(int i);
  void ChangeButtonOpacity(int i);

  // Raises the settings event through the settings controller.
  void SaveNewSettings();

  std::optional<engine::Vec2> SelectedButtonSize() const override;

  // Pass-throughs to UPlayerPrefs.
  float GetFloat(std::string_view key) const;
  void SetFloat(std::string_view key, float value);
  bool GetBool(std::string_view key) const;
  void SetBool(std::string_view key, bool value);
  std::int32_t GetInt(std::string_view key) const;
  void SetInt(std::string_view key, std::int32_t value);

 private:
  ui::RectTransform* button(int index) const;
  // The layout index of a preview button: melee for any other.
  int indexOf(const ui::RectTransform* button) const;
  void bindPreviewButton(ui::RectTransform* button);
  void followPointer();
  void changeSize(int i, bool width);
  void stepStyle(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t defaultValue, int i);

  // The pointer dragging the selected button and where it is.
  std::int64_t dragPointer_ = 0;
  bool dragging_ = false;
  bool moved_ = false;
  glm::vec2 dragTo_{0, 0};
};

}  // namespace bh
