// Map data names the settings and input components and sets their fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"
#include "settings/desktop_inputs.h"
#include "settings/inputs.h"
#include "settings/register.h"
#include "settings/settings_controller.h"
#include "settings/settings_log.h"
#include "settings/ui_inputs.h"
#include "settings/virtual_mouse_click.h"
#include "settings/virtual_mouse_sub.h"

namespace bh {
namespace {

// Builds a scene from JSON through the component registry, then finds the objects by name and
// checks their references and plain fields. The canvas, stick and pad are made in code first, so
// the paths in the JSON have something to resolve to.
TEST(RegisterSettingsComponents, AHudDescribedAsDataIsWiredToItsControls) {
  engine::GameContext ctx("register");
  ctx.log().setEcho(false);
  ui::Canvas& canvas = ui::createScreenCanvas(ctx, "Canvas");
  ui::TouchJoystick& stick = ui::createJoystick(canvas.gameObject(), "Stick", ui::at({-400, 0}, {300, 300}));
  ui::TouchJoystick& pad =
      ui::createJoystick(canvas.gameObject(), "Pad", ui::fill(), ui::TouchJoystick::Kind::LookPad);

  content::ComponentRegistry registry;
  // Must run before buildScene, because the type names in the JSON are looked up in this registry.
  registerSettingsComponents(registry);
  content::BlueprintBuilder builder(ctx, registry, "hud.json");
  // A string starting with @/ names an object outside this JSON. The builder turns it into a
  // reference of the kind the field holds, so "@/Canvas" ends up as the raycaster of that canvas.
  builder.buildScene(nlohmann::json::parse(R"({"objects": [
    {"name": "HUD", "components": [
      {"type": "Inputs"},
      {"type": "UIInputs", "joystick": "@/Stick", "touchpad": "@/Pad"},
      {"type": "DesktopInputs", "lookScale": 0.01, "invertLook": true},
      {"type": "VirtualMouseClick"}]},
    {"name": "StationSub", "components": [{"type": "VirtualMouseSub", "raycaster": "@/Canvas"}]},
    {"name": "Settings", "components": [{"type": "SettingsController"}, {"type": "SettingsLog"}]}
  ]})"));
  // EXPECT lets the test go on after a builder error, so the checks below can show which field it
  // touched.
  EXPECT_EQ(builder.errorCount(), 0);

  engine::GameObject* hud = ctx.scenes().find("HUD");
  // ASSERT, because the lines below dereference hud.
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->getComponent<UIInputs>(), nullptr);
  // Addresses are compared: the field must point at this very stick.
  EXPECT_EQ(hud->getComponent<UIInputs>()->joystick.get(), &stick);
  EXPECT_EQ(hud->getComponent<UIInputs>()->touchpad.get(), &pad);
  EXPECT_EQ(hud->getComponent<DesktopInputs>()->lookScale, 0.01f);
  EXPECT_TRUE(hud->getComponent<DesktopInputs>()->invertLook);
  EXPECT_NE(hud->getComponent<Inputs>(), nullptr);
  EXPECT_NE(hud->getComponent<VirtualMouseClick>(), nullptr);
  EXPECT_EQ(ctx.scenes().find("StationSub")->getComponent<VirtualMouseSub>()->raycaster.get(),
            canvas.getComponent<ui::GraphicRaycaster>());
  EXPECT_NE(ctx.scenes().find("Settings")->getComponent<SettingsController>(), nullptr);
  EXPECT_NE(ctx.scenes().find("Settings")->getComponent<SettingsLog>(), nullptr);
}

}  // namespace
}  // namespace bh
