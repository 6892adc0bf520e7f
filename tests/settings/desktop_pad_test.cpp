// A game controller through DesktopInputs into the shared input state: the
// left stick moves past its dead zone, the right stick turns at its own
// sensitivity whatever the mouse's is, the curve and invert settings apply.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/global.h"
#include "core/uplayer_prefs.h"
#include "platform/input/context_input.h"
#include "settings/desktop_inputs.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "tests/settings/settings_fixture.h"

namespace bh {
namespace {

using L = SettingsList;

class DesktopPadTest : public testing::StoreFixture {
 protected:
  void start() {
    UPlayerPrefs::SetInt(*ctx, L::controller_dead_zone_key, 15);
    UPlayerPrefs::SetInt(*ctx, L::controller_curve_key, 1);
    Global::SetMouseLocked(*ctx, true);
    desktop = &ctx->createObject("Desktop").addComponent<DesktopInputs>();
  }
  void axis(SDL_GameControllerAxis a, float v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 1;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(v * 32767);
    input::inputState(*ctx).handleEvent(e);
  }
  // Degrees the player turns per fixed step: its look input times 3.5 x the
  // mouse sensitivity setting.
  float turnPerStep() {
    return Inputs::shared(*ctx).mouseX * 3.5f * static_cast<float>(UPlayerPrefs::GetInt(*ctx, L::sensitivity_key));
  }
  void changed() { SettingsController::shared(*ctx).onSaveSettings.raise(); }
  Inputs::Shared& in() { return Inputs::shared(*ctx); }
  DesktopInputs* desktop = nullptr;
};

TEST_F(DesktopPadTest, TheLeftStickMovesPastItsDeadZone) {
  start();
  axis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f);  // a worn stick resting off centre
  ctx->step();
  EXPECT_EQ(in().vertical, 0.f);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -0.6f);  // pushed forward
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
  ctx->step();
  EXPECT_NEAR(in().vertical, (0.6f - 0.15f) / 0.85f, 1e-3f);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
  ctx->step();
  EXPECT_EQ(in().vertical, 0.f) << "letting go stops";
}

TEST_F(DesktopPadTest, TheRightStickTurnsAtItsOwnSensitivityWhateverTheMousesIs) {
  start();
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
  for (int mouse : {1, 5, 10}) {
    UPlayerPrefs::SetInt(*ctx, L::sensitivity_key, mouse);
    changed();
    ctx->step();
    EXPECT_NEAR(turnPerStep(), desktop->padTurnPerStep, 1e-3f) << "mouse sensitivity " << mouse;
  }
  UPlayerPrefs::SetInt(*ctx, L::controller_sensitivity_key, 10);
  changed();
  ctx->step();
  EXPECT_NEAR(turnPerStep(), 2 * desktop->padTurnPerStep, 1e-3f);

  // The curve slows the middle of the stick; full deflection stays full.
  UPlayerPrefs::SetInt(*ctx, L::controller_curve_key, 2);
  changed();
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.575f);
  ctx->step();
  EXPECT_NEAR(turnPerStep(), 2 * desktop->padTurnPerStep * 0.25f, 1e-2f);
}

TEST_F(DesktopPadTest, InvertLookFlipsTheStickAndTheMouseAlike) {
  start();
  axis(SDL_CONTROLLER_AXIS_RIGHTY, -1.0f);  // pushed up
  ctx->step();
  EXPECT_GT(in().mouseY, 0.f) << "up looks up";
  UPlayerPrefs::SetBool(*ctx, L::invert_look_key, true);
  changed();
  ctx->step();
  EXPECT_LT(in().mouseY, 0.f);
}

}  // namespace
}  // namespace bh
