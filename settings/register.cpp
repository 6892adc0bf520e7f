#include "settings/register.h"

#include "content/loader/component_registry.h"
#include "platform/render/mesh_renderer.h"  // player_color_applier.h needs it complete
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"  // touch_joystick.h needs it complete
#include "platform/ui/touch_joystick.h"
#include "settings/desktop_inputs.h"
#include "settings/inputs.h"
#include "settings/player_color_applier.h"
#include "settings/quality_applier.h"
#include "settings/settings_applier.h"
#include "settings/settings_controller.h"
#include "settings/settings_log.h"
#include "settings/ui_inputs.h"
#include "settings/virtual_mouse_click.h"
#include "settings/virtual_mouse_sub.h"

namespace bh {

void registerSettingsComponents(content::ComponentRegistry& registry) {
  // Partners these find themselves (the layout editor beside the settings
  // controller, the network controller of "Controller") are not fields.
  registry.type<SettingsController>("SettingsController");
  registry.type<SettingsLog>("SettingsLog");
  registry.type<Inputs>("Inputs");
  registry.type<UIInputs>("UIInputs")
      .field("touchpad", &UIInputs::touchpad)
      .field("joystick", &UIInputs::joystick);
  registry.type<DesktopInputs>("DesktopInputs")
      .field("lookScale", &DesktopInputs::lookScale)
      .field("invertLook", &DesktopInputs::invertLook);
  registry.type<VirtualMouseClick>("VirtualMouseClick");
  registry.type<VirtualMouseSub>("VirtualMouseSub").field("raycaster", &VirtualMouseSub::raycaster);
  registry.type<SettingsApplier>("SettingsApplier")
      .field("main", &SettingsApplier::main)
      .field("music", &SettingsApplier::music)
      .field("effects", &SettingsApplier::effects);
  registry.type<QualityApplier>("QualityApplier")
      .field("realtimeShadowLight_LOW", &QualityApplier::realtimeShadowLight_LOW)
      .field("realtimeShadowLight_MEDIUM", &QualityApplier::realtimeShadowLight_MEDIUM)
      .field("realtimeShadowLight_HIGH", &QualityApplier::realtimeShadowLight_HIGH)
      .field("realtimeShadowLight_ULTRA", &QualityApplier::realtimeShadowLight_ULTRA);
  registry.type<PlayerColorApplier>("PlayerColorApplier").field("playerRenderer", &PlayerColorApplier::playerRenderer);
}

}  // namespace bh
