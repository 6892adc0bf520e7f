/*
 * Connects a button press to a settings operation chosen by a string. onCreate hooks the button's
 * click to run, which looks the string up in two tables of member function pointers and then among
 * a few names it handles itself. The object that gets the call is searched for at each press, so
 * the control holds no pointer to it. onStart only logs bad data; the control stays clickable.
 */
#include "settings/settings_ui_action.h"

#include <string_view>
#include <utility>

#include "platform/engine/context.h"
#include "platform/ui/button.h"
#include "settings/button_settings_controller.h"
#include "settings/settings_controller.h"
#include "settings/settings_menu_controller.h"
#include "settings/settings_ui_controller.h"

namespace bh {

namespace {

using Op = SettingsUIAction::ControllerOperation;

// The strings are matched exactly against the operation field, so renaming one here breaks the
// controls whose data still uses the old name. Entries must be methods taking a single int,
// because run passes step to whichever it finds.
constexpr std::pair<std::string_view, Op> kControllerOperations[] = {
    {"ChangeSensitivity", &SettingsController::ChangeSensitivity},
    {"ChangeSensitivityAiming", &SettingsController::ChangeSensitivityAiming},
    {"ChangeJoystickSize", &SettingsController::ChangeJoystickSize},
    {"ChangeJoystickDragLength", &SettingsController::ChangeJoystickDragLength},
    {"ChangeStaticJoystick", &SettingsController::ChangeStaticJoystick},
    {"ChangeFieldOfView", &SettingsController::ChangeFieldOfView},
    {"ChangeFieldOfViewScaling", &SettingsController::ChangeFieldOfViewScaling},
    {"ChangeTextureQuality", &SettingsController::ChangeTextureQuality},
    {"ChangeTargetFps", &SettingsController::ChangeTargetFps},
    {"ChangeAnisotropicFiltering", &SettingsController::ChangeAnisotropicFiltering},
    {"ChangeResolution", &SettingsController::ChangeResolution},
    {"ChangeAA", &SettingsController::ChangeAA},
    {"ChangeRealtimeShadows", &SettingsController::ChangeRealtimeShadows},
    {"ChangeFpsCounter", &SettingsController::ChangeFpsCounter},
    {"ChangeLocalTime", &SettingsController::ChangeLocalTime},
    {"ChangePlayerIndicators", &SettingsController::ChangePlayerIndicators},
    {"ChangeHUDColor", &SettingsController::ChangeHUDColor},
    {"ChangeAmmoCountSize", &SettingsController::ChangeAmmoCountSize},
    {"ChangeMute", &SettingsController::ChangeMute},
    {"ChangeMasterVolume", &SettingsController::ChangeMasterVolume},
    {"ChangeMusicVolume", &SettingsController::ChangeMusicVolume},
    {"ChangeEffectsVolume", &SettingsController::ChangeEffectsVolume},
    {"ChangePlayerColor", &SettingsController::ChangePlayerColor},
    {"SetPlayerColor", &SettingsController::SetPlayerColor},
};

using EditorOp = void (ButtonSettingsController::*)(int);

// The touch-layout editor's operations; "ResetButtonTransforms" ignores the step.
constexpr std::pair<std::string_view, EditorOp> kEditorOperations[] = {
    {"ChangeButtonTextVisibility", &ButtonSettingsController::ChangeButtonTextVisibility},
    {"ChangeButtonFrame", &ButtonSettingsController::ChangeButtonFrame},
    {"ChangeButtonColor", &ButtonSettingsController::ChangeButtonColor},
    {"ChangeButtonOpacity", &ButtonSettingsController::ChangeButtonOpacity},
    {"ChangeSelectedButtonWidth", &ButtonSettingsController::ChangeSelectedButtonWidth},
    {"ChangeSelectedButtonHeight", &ButtonSettingsController::ChangeSelectedButtonHeight},
};

EditorOp editorOperation(std::string_view name) {
  for (const auto& [opName, op] : kEditorOperations)
    if (opName == name) return op;
  return nullptr;
}

// The window's own receiver (above the control), else the scene's first.
template <class T>
T* receiver(const engine::Component& control) {
  // An ancestor wins over a scene-wide search, so with several windows in a scene a control acts
  // on its own. When neither search finds a receiver, the warning is logged and the callers skip
  // the operation.
  if (T* own = control.getComponentInParent<T>(true)) return own;
  T* any = control.context().scenes().findObjectOfType<T>(true);
  if (!any) control.log().warning("settings control {}: nothing in this scene receives it", control.name());
  return any;
}

}  // namespace

SettingsUIAction::ControllerOperation SettingsUIAction::controllerOperation(const std::string& name) {
  for (const auto& [opName, op] : kControllerOperations)
    if (opName == name) return op;
  return nullptr;
}

bool SettingsUIAction::known(const std::string& name) {
  // The names compared here are the ones run handles outside the tables. A new branch in run must
  // be added here too, or onStart reports the control as unknown although it works.
  return controllerOperation(name) || editorOperation(name) || name == "ResetButtonTransforms" ||
         name == "SwitchSettingsGroup" || name == "ShowSettingsInfo" ||
         name == "DisableSettingsMenu";
}

void SettingsUIAction::onCreate() {
  ui::Button* button = getComponent<ui::Button>();
  // The click listener needs a button to attach to, so an object without one gets it here.
  if (!button) button = &gameObject().addComponent<ui::Button>();
  button->onClick.addListener(*this, [this] { run(); });
}

void SettingsUIAction::onStart() {
  if (!known(operation)) log().error("settings control {}: unknown operation \"{}\"", name(), operation);
  // Reported at start because SwitchSettingsGroup silently ignores a null page, which would leave
  // the tab dead without a hint.
  if (operation == "SwitchSettingsGroup" && !page) log().error("settings control {}: no page to switch to", name());
}

// At most one operation runs, then the help step follows whatever the operation was. That order
// matters for a tab: SwitchSettingsGroup shows the page's own opening help, and an info of 0 or
// more then replaces it. "ShowSettingsInfo" matches no branch and works through info alone, so
// with info at -1 the press does nothing.
void SettingsUIAction::run() {
  if (ControllerOperation op = controllerOperation(operation)) {
    if (SettingsController* settings = receiver<SettingsController>(*this)) (settings->*op)(step);
  } else if (EditorOp edit = editorOperation(operation)) {
    if (auto* editor = receiver<ButtonSettingsController>(*this)) (editor->*edit)(step);
  } else if (operation == "ResetButtonTransforms") {
    if (auto* editor = receiver<ButtonSettingsController>(*this)) editor->ResetButtonTransforms();
  } else if (operation == "SwitchSettingsGroup") {
    if (SettingsUIController* screen = receiver<SettingsUIController>(*this)) screen->SwitchSettingsGroup(page.get());
  } else if (operation == "DisableSettingsMenu") {
    if (SettingsMenuController* menu = receiver<SettingsMenuController>(*this)) menu->DisableSettingsMenu();
  }
  // Also the row's own operation "ShowSettingsInfo".
  if (info >= 0)
    if (SettingsUIController* screen = receiver<SettingsUIController>(*this)) screen->ShowSettingsInfo(info);
}

}  // namespace bh
