/*
 * Ties the settings components, and those of their members that can be set from outside, to text
 * names in the component registry. registerSettingsComponents() is the entry point: it registers
 * the controllers, input components and appliers, then calls a local helper for the settings
 * window. The names are plain strings, separate from the C++ identifiers, so renaming a member in
 * code leaves its registered name as it was. Nothing is created or run here; the only state
 * touched is the registry passed in. The raycaster type is added only if the registry doesn't have
 * it yet, so an earlier registration stands.
 */
#include "settings/register.h"

#include <utility>

#include "content/loader/component_registry.h"
#include "platform/render/mesh_renderer.h"  // player_color_applier.h needs it complete
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/rect_transform.h"  // touch_joystick.h needs it complete
#include "platform/ui/touch_joystick.h"
#include "settings/button_settings_controller.h"
#include "settings/desktop_inputs.h"
#include "settings/inputs.h"
#include "settings/joystick_settings.h"
#include "settings/player_color_applier.h"
#include "settings/quality_applier.h"
#include "settings/settings_applier.h"
#include "settings/settings_controller.h"
#include "settings/settings_log.h"
#include "settings/settings_menu_controller.h"
#include "settings/settings_ui_action.h"
#include "settings/settings_ui_controller.h"
#include "settings/ui_inputs.h"
#include "settings/virtual_mouse_click.h"
#include "settings/virtual_mouse_sub.h"

namespace bh {

namespace {

// The settings window: its opening, its pages and labels, and its controls.
void registerSettingsWindowComponents(content::ComponentRegistry& registry) {
  // The member pointers carry the field types, so a change of a member's type is picked up here
  // without an edit, while a removed member stops the build.
  registry.type<SettingsMenuController>("SettingsMenuController")
      .field("settingsMenuGroup", &SettingsMenuController::settingsMenuGroup)
      .field("fadeSpeed", &SettingsMenuController::fadeSpeed);
  using U = SettingsUIController;
  // The result is kept in a variable because the loops below go on adding fields to this same
  // registration.
  auto ui = registry.type<U>("SettingsUIController");
  ui.field("highlightColor", &U::highlightColor).field("nonHighlightColor", &U::nonHighlightColor);
  ui.field("fadeSpeed", &U::fadeSpeed).field("info", &U::info).field("infoText", &U::infoText);
  ui.field("versionText", &U::versionText);
  ui.field("buttonTextsGos", &U::buttonTextsGos).field("buttonImages", &U::buttonImages);
  ui.field("buttonTexts", &U::buttonTexts);
  // Only the first entry spells out std::pair; the list takes its element type from it and the
  // other braces convert to that. All members in one list must therefore have the same type, and
  // one of another type needs a list or call of its own.
  for (auto [name, member] : {std::pair{"controlsTextHighlight", &U::controlsTextHighlight},
                              {"controlsBarHighlight", &U::controlsBarHighlight},
                              {"buttonsTextHighlight", &U::buttonsTextHighlight},
                              {"buttonsBarHighlight", &U::buttonsBarHighlight},
                              {"videoTextHighlight", &U::videoTextHighlight},
                              {"videoBarHighlight", &U::videoBarHighlight},
                              {"audioTextHighlight", &U::audioTextHighlight},
                              {"audioBarHighlight", &U::audioBarHighlight},
                              {"uiTextHighlight", &U::uiTextHighlight},
                              {"uiBarHighlight", &U::uiBarHighlight}})
    ui.field(name, member);
  // The same five pages as in the highlight list above, so a new page with a group and highlights
  // needs entries in both.
  for (auto [name, member] : {std::pair{"controlsGroup", &U::controlsGroup},
                              {"buttonsGroup", &U::buttonsGroup},
                              {"videoGroup", &U::videoGroup},
                              {"audioGroup", &U::audioGroup},
                              {"uiGroup", &U::uiGroup}})
    ui.field(name, member);
  // One entry for each value member of the settings window, by page: controls first, then buttons,
  // video, audio and interface. A member added to the controller gets no registered name until it
  // is listed here too.
  for (auto [name, member] : {std::pair{"sensitivityValue", &U::sensitivityValue},
                              {"sensitivityAimingValue", &U::sensitivityAimingValue},
                              {"joystickSizeValue", &U::joystickSizeValue},
                              {"joystickDragLengthValue", &U::joystickDragLengthValue},
                              {"joystickStaticValue", &U::joystickStaticValue},
                              {"playerColorValue", &U::playerColorValue},
                              {"showButtonTextValue", &U::showButtonTextValue},
                              {"buttonFrameTextValue", &U::buttonFrameTextValue},
                              {"buttonColorValue", &U::buttonColorValue},
                              {"buttonOpacityValue", &U::buttonOpacityValue},
                              {"buttonWidthValue", &U::buttonWidthValue},
                              {"buttonHeightValue", &U::buttonHeightValue},
                              {"fieldOfViewValue", &U::fieldOfViewValue},
                              {"fieldOfViewAdsScalingValue", &U::fieldOfViewAdsScalingValue},
                              {"texQualityValue", &U::texQualityValue},
                              {"targetFpsValue", &U::targetFpsValue},
                              {"anisotropicFilteringValue", &U::anisotropicFilteringValue},
                              {"resolutionValue", &U::resolutionValue},
                              {"aaValue", &U::aaValue},
                              {"realtimeShadowsValue", &U::realtimeShadowsValue},
                              {"mutedValue", &U::mutedValue},
                              {"masterVolumeValue", &U::masterVolumeValue},
                              {"musicVolumeValue", &U::musicVolumeValue},
                              {"effectsVolumeValue", &U::effectsVolumeValue},
                              {"fpsCounterValue", &U::fpsCounterValue},
                              {"timeValue", &U::timeValue},
                              {"playerIndicatorsValue", &U::playerIndicatorsValue},
                              {"hudColorValue", &U::hudColorValue},
                              {"ammoCountSizeValue", &U::ammoCountSizeValue}})
    ui.field(name, member);
  // These four members are what sets one action component apart from another, so many controls can
  // share this single type.
  registry.type<SettingsUIAction>("SettingsUIAction")
      .field("operation", &SettingsUIAction::operation)
      .field("step", &SettingsUIAction::step)
      .field("info", &SettingsUIAction::info)
      .field("page", &SettingsUIAction::page);
  // A window's canvas needs its raycaster to be pressed.
  if (!registry.find("GraphicRaycaster")) registry.type<ui::GraphicRaycaster>("GraphicRaycaster");
}

}  // namespace

// Needs only the registry and may run before any object exists. Components registered without
// fields keep their C++ defaults or find what they need when they start.
void registerSettingsComponents(content::ComponentRegistry& registry) {
  // Partners these find themselves (the layout editor beside the settings
  // controller, the network controller of "Controller") are not fields.
  registry.type<SettingsController>("SettingsController");
  registry.type<SettingsLog>("SettingsLog");
  // One field for each of the five buttons whose settings are applied: shoot, reload, aim, switch
  // and melee.
  registry.type<ButtonSettingsController>("ButtonSettingsController")
      .field("shootButton", &ButtonSettingsController::shootButton)
      .field("reloadButton", &ButtonSettingsController::reloadButton)
      .field("aimButton", &ButtonSettingsController::aimButton)
      .field("switchButton", &ButtonSettingsController::switchButton)
      .field("meleeButton", &ButtonSettingsController::meleeButton);
  // `joystick` may be left unset: onStart() then looks for a stick on the same object and logs a
  // warning if there is none. Without a position the stick rests at (0, -2.5, 0).
  registry.type<JoystickSettings>("JoystickSettings")
      .field("joystick", &JoystickSettings::joystick)
      .field("staticJoystickPos", &JoystickSettings::staticJoystickPos);
  // Has no fields because the input state is shared by the whole client; the component only clears
  // the match state when it is enabled.
  registry.type<Inputs>("Inputs");
  // The two touch controls it reads. On an object that also has DesktopInputs, keys and mouse are
  // added after these have been read.
  registry.type<UIInputs>("UIInputs")
      .field("touchpad", &UIInputs::touchpad)
      .field("joystick", &UIInputs::joystick);
  // Values left out keep the defaults in the class, 0.003 look input per pixel and no inversion.
  // The turn rate of the right stick has no registered name, so it stays at 4 degrees per step
  // unless code changes it.
  registry.type<DesktopInputs>("DesktopInputs")
      .field("lookScale", &DesktopInputs::lookScale)
      .field("invertLook", &DesktopInputs::invertLook);
  registry.type<VirtualMouseClick>("VirtualMouseClick");
  // Refers to a raycaster that may be switched off for ordinary pointers, since the virtual
  // pointer tests it either way.
  registry.type<VirtualMouseSub>("VirtualMouseSub").field("raycaster", &VirtualMouseSub::raycaster);
  registry.type<SettingsApplier>("SettingsApplier")
      .field("main", &SettingsApplier::main)
      .field("music", &SettingsApplier::music)
      .field("effects", &SettingsApplier::effects);
  // One light for each stored shadow quality from 1 (LOW) to 4 (ULTRA). Swapping two names would
  // light the map with the wrong quality while everything still builds.
  registry.type<QualityApplier>("QualityApplier")
      .field("realtimeShadowLight_LOW", &QualityApplier::realtimeShadowLight_LOW)
      .field("realtimeShadowLight_MEDIUM", &QualityApplier::realtimeShadowLight_MEDIUM)
      .field("realtimeShadowLight_HIGH", &QualityApplier::realtimeShadowLight_HIGH)
      .field("realtimeShadowLight_ULTRA", &QualityApplier::realtimeShadowLight_ULTRA);
  // The renderer of the arms that takes the colour material. Its full type must be known at this
  // point, hence the mesh renderer include above.
  registry.type<PlayerColorApplier>("PlayerColorApplier").field("playerRenderer", &PlayerColorApplier::playerRenderer);
  // Kept apart only because its field lists are long; it adds to the same registry, so one call to
  // this function registers everything.
  registerSettingsWindowComponents(registry);
}

}  // namespace bh
