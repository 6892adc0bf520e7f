#include "settings/register.h"

#include "content/loader/component_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"  // touch_joystick.h needs it complete
#include "platform/ui/touch_joystick.h"
#include "settings/desktop_inputs.h"
#include "settings/inputs.h"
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
}

}  // namespace bh
