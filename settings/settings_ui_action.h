#pragma once
// Binds a control of the settings window to an operation, as the window's
// data says. A click runs it:
//   "ChangeSensitivity" ... "ChangeMute", "ChangePlayerColor",
//   "SetPlayerColor"        the SettingsController operation with `step`
//                           (0 resets, as the controller defines)
//   "ChangeButtonFrame" ... "ChangeSelectedButtonHeight",
//   "ResetButtonTransforms" the touch-layout editor's operation with `step`
//   "SwitchSettingsGroup"   SettingsUIController.SwitchSettingsGroup(page)
//   "ShowSettingsInfo"      SettingsUIController.ShowSettingsInfo(info)
//   "DisableSettingsMenu"   closes the window
// and then, when `info` is a help index (not -1), shows that help text, so
// pressing any control of a setting's row brings up the row's help.
//
// The control is a ui::Button on the same object (added when there is none),
// so it tints and acts only while interactable (its page shown, the window
// faded in). Receivers are the window's own, found above the control, else
// the first in the scene.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class CanvasGroup;
}

namespace bh {

class SettingsController;

class SettingsUIAction : public engine::Component {
 public:
  std::string operation;
  int step = 0;   // the argument of a SettingsController operation
  int info = -1;  // help text shown on a press; -1 none
  engine::Ref<ui::CanvasGroup> page;  // the argument of SwitchSettingsGroup

  // A SettingsController operation by name (null when not one).
  using ControllerOperation = void (SettingsController::*)(int);
  static ControllerOperation controllerOperation(const std::string& name);
  static bool known(const std::string& name);

  // What pressing the control does.
  void run();

  void onCreate() override;
  void onStart() override;
};

}  // namespace bh
