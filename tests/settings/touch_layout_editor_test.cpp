// The touch-layout editor on the settings window's buttons page, from the
// real template, driven by raw SDL events through the client's input state
// as the window hands them over: a mouse and a finger drag a preview button,
// the size rows resize the button touched last, the style rows restyle all
// five, and the reset puts the whole layout back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/uplayer_prefs.h"
#include "platform/input/context_input.h"
#include "platform/ui/image.h"
#include "platform/ui/input_adapter.h"
#include "settings/button_layout.h"
#include "settings/button_settings_controller.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"
#include "tests/platform/input/sdl_events.h"
#include "tests/settings/settings_window_fixture.h"

namespace bh {
namespace {

using S = SettingsList;
namespace ev = input::test;

enum class Pointer { Mouse, Finger };

class TouchLayoutEditorTest : public testing::SettingsWindowFixture {
 protected:
  TouchLayoutEditorTest() {
    instantiateWindow();
    // The raw input the window would feed, instead of the fixture's mouse.
    input::inputState(ctx()).setWindowSize(1280, 720);
    ui::connectInput(ctx(), input::inputState(ctx()), [] { return false; });
    open();
    click(find("Menu/Panel/Tabs/Buttons"));
    settle();
  }

  ButtonSettingsController& editor() { return *window().getComponentInChildren<ButtonSettingsController>(true); }
  ui::RectTransform& preview(const std::string& name) {
    return ui::rectOf(find("Menu/Panel/Pages/Buttons/Preview/" + name));
  }
  std::string value(const std::string& row) { return label("Menu/Panel/Pages/Buttons/" + row + "/Value"); }
  glm::vec2 centre(engine::GameObject& o) { return mouse.centreOf(o); }

  void send(const SDL_Event& e) { input::inputState(ctx()).handleEvent(e); }
  void press(Pointer kind, glm::vec2 at) {
    if (kind == Pointer::Mouse) {
      send(ev::mouseMotion(int(at.x), int(at.y), 0, 0));
      send(ev::mouseButton(SDL_BUTTON_LEFT, true, int(at.x), int(at.y)));
    } else {
      send(ev::finger(SDL_FINGERDOWN, 7, at.x / 1280.f, at.y / 720.f));
    }
    ctx().step();
  }
  void moveTo(Pointer kind, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    if (kind == Pointer::Mouse)
      send(ev::mouseMotion(int(to.x), int(to.y), int(d.x), int(d.y), SDL_BUTTON_LMASK));
    else
      send(ev::finger(SDL_FINGERMOTION, 7, to.x / 1280.f, to.y / 720.f, d.x / 1280.f, d.y / 720.f));
    ctx().step();
  }
  void release(Pointer kind, glm::vec2 at) {
    if (kind == Pointer::Mouse)
      send(ev::mouseButton(SDL_BUTTON_LEFT, false, int(at.x), int(at.y)));
    else
      send(ev::finger(SDL_FINGERUP, 7, at.x / 1280.f, at.y / 720.f));
    ctx().step();
    ctx().step();
  }
  // Press, a few steps of movement, release.
  void drag(Pointer kind, glm::vec2 from, glm::vec2 to) {
    press(kind, from);
    glm::vec2 at = from;
    for (int i = 1; i <= 4; ++i) {
      const glm::vec2 next = from + (to - from) * (static_cast<float>(i) / 4.f);
      moveTo(kind, at, next);
      at = next;
    }
    release(kind, to);
  }
  void click(engine::GameObject& target) {
    const glm::vec2 at = centre(target);
    press(Pointer::Mouse, at);
    release(Pointer::Mouse, at);
  }
  void tap(engine::GameObject& target) {
    const glm::vec2 at = centre(target);
    press(Pointer::Finger, at);
    release(Pointer::Finger, at);
  }
  engine::GameObject& arrow(const std::string& row, const std::string& which) {
    return find("Menu/Panel/Pages/Buttons/" + row + "/" + which);
  }
  glm::vec2 stored(int button) {
    const ButtonLayout::Keys& k = ButtonLayout::keys()[static_cast<size_t>(button)];
    return {UPlayerPrefs::GetFloat(ctx(), k.posX), UPlayerPrefs::GetFloat(ctx(), k.posY)};
  }
};

// Finger positions come as fractions of the window: a pixel's worth is noise.
::testing::AssertionResult near(glm::vec2 a, glm::vec2 b) {
  if (std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

class DragWith : public TouchLayoutEditorTest, public ::testing::WithParamInterface<Pointer> {};

// The button follows while dragged, its anchored position (canvas units from
// the screen's centre, y up, as the HUD places its buttons) is stored on
// release, and the size rows then show the button touched last.
TEST_P(DragWith, ADraggedButtonFollowsAndItsPlaceIsStoredOnRelease) {
  const Pointer kind = GetParam();
  ASSERT_EQ(value("ButtonWidth"), "-");
  ASSERT_EQ(value("ButtonHeight"), "-");
  int saves = 0;
  auto counter = SettingsController::shared(ctx()).onSaveSettings.subscribe([&] { ++saves; });

  const glm::vec2 from = centre(preview("Shoot").gameObject());
  const glm::vec2 to{300, 200};  // pixels, top-left origin: (-340, 160) from the centre
  press(kind, from);
  moveTo(kind, from, {500, 300});
  EXPECT_TRUE(near(preview("Shoot").anchoredPosition(), {-140, 60})) << "follows before the release";
  EXPECT_EQ(stored(ButtonLayout::Shoot), S::shoot_button_pos_default) << "stored only on release";
  EXPECT_EQ(saves, 0);
  moveTo(kind, {500, 300}, to);
  release(kind, to);

  EXPECT_TRUE(near(stored(ButtonLayout::Shoot), {-340, 160}));
  EXPECT_TRUE(near(preview("Shoot").anchoredPosition(), {-340, 160}));
  EXPECT_EQ(stored(ButtonLayout::Reload), S::reload_button_pos_default) << "the others stay";
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(editor().currentlySelectedButton.get(), nullptr);
  EXPECT_EQ(editor().currentlySelectedSizeButton.get(), &preview("Shoot"));
  EXPECT_EQ(value("ButtonWidth"), "350px");
  EXPECT_EQ(value("ButtonHeight"), "215px");

  // A tap selects for sizing without moving anything.
  tap(preview("Melee").gameObject());
  EXPECT_EQ(stored(ButtonLayout::Melee), S::melee_button_pos_default);
  EXPECT_EQ(value("ButtonWidth"), "350px");
  EXPECT_EQ(value("ButtonHeight"), "90px");
  EXPECT_EQ(editor().currentlySelectedSizeButton.get(), &preview("Melee"));
}

INSTANTIATE_TEST_SUITE_P(Pointers, DragWith, ::testing::Values(Pointer::Mouse, Pointer::Finger),
                         [](const auto& info) { return info.param == Pointer::Mouse ? "Mouse" : "Finger"; });

// While a finger drags one button, a second finger elsewhere does not take it.
TEST_F(TouchLayoutEditorTest, ASecondFingerDoesNotTakeTheDraggedButton) {
  const glm::vec2 from = centre(preview("Aim").gameObject());
  press(Pointer::Finger, from);
  send(ev::finger(SDL_FINGERDOWN, 9, 100.f / 1280.f, 650.f / 720.f));
  ctx().step();
  send(ev::finger(SDL_FINGERMOTION, 9, 150.f / 1280.f, 650.f / 720.f, 50.f / 1280.f, 0));
  ctx().step();
  moveTo(Pointer::Finger, from, {1000, 500});
  send(ev::finger(SDL_FINGERUP, 9, 150.f / 1280.f, 650.f / 720.f));
  release(Pointer::Finger, {1000, 500});
  EXPECT_TRUE(near(stored(ButtonLayout::Aim), {360, -140}));
}

// Width and height wrap at 80 and 600 and keep to the button touched last;
// before any touch the rows do nothing and read "-".
TEST_F(TouchLayoutEditorTest, SizeRowsResizeTheButtonTouchedLastAndWrapAtTheLimits) {
  click(arrow("ButtonWidth", "Right"));
  EXPECT_EQ(UPlayerPrefs::GetFloat(ctx(), S::shoot_button_width_key), 350.f);
  EXPECT_EQ(value("ButtonWidth"), "-");

  tap(preview("Switch").gameObject());
  struct Case {
    const char* row;
    const char* arrowName;
    std::string_view key;
    float from, to;
    const char* log;
  };
  const Case cases[] = {
      {"ButtonWidth", "Right", S::switch_button_width_key, 180, 190, "modified_button_width"},
      {"ButtonWidth", "Right", S::switch_button_width_key, 600, 80, "modified_button_width"},
      {"ButtonWidth", "Left", S::switch_button_width_key, 85, 600, "modified_button_width"},
      {"ButtonHeight", "Left", S::switch_button_height_key, 85, 600, "modified_button_height"},
      {"ButtonHeight", "Right", S::switch_button_height_key, 595, 80, "modified_button_height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.arrowName + " from " + std::to_string(c.from));
    UPlayerPrefs::SetFloat(ctx(), c.key, c.from);
    click(arrow(c.row, c.arrowName));
    EXPECT_EQ(UPlayerPrefs::GetFloat(ctx(), c.key), c.to);
    EXPECT_EQ(value(c.row), std::to_string(static_cast<int>(c.to)) + "px");
    const glm::vec2 size = preview("Switch").sizeDelta();
    EXPECT_EQ(c.key == S::switch_button_width_key ? size.x : size.y, c.to) << "the preview follows";
    EXPECT_EQ(SettingsLog::shared(ctx()).msgs.back(), c.log);
  }
  EXPECT_EQ(UPlayerPrefs::GetFloat(ctx(), S::melee_button_width_key), 350.f) << "only the touched button";
}

// The style rows change all five with the settings' wrap rule; the preview
// wears the result.
TEST_F(TouchLayoutEditorTest, StyleRowsStepAndWrapForAllFive) {
  struct Case {
    const char* row;
    const char* arrowName;
    std::string_view key;
    int from, to;
    const char* shown;
  };
  const Case cases[] = {
      {"ButtonFrame", "Left", S::button_frame_key, 0, 3, "4"},
      {"ButtonFrame", "Right", S::button_frame_key, 3, 0, "1"},
      {"ButtonColor", "Right", S::button_color_key, 7, 0, "WHITE"},
      {"ButtonColor", "Right", S::button_color_key, 1, 2, "RED"},
      {"ButtonColor", "Reset", S::button_color_key, 4, S::button_color_default, "WHITE"},
      {"ButtonOpacity", "Right", S::button_opacity_key, 100, 0, "0%"},
      {"ButtonOpacity", "Left", S::button_opacity_key, 30, 20, "20%"},
      {"ButtonOpacity", "Reset", S::button_opacity_key, 90, S::button_opacity_default, "50%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.arrowName + " from " + std::to_string(c.from));
    UPlayerPrefs::SetInt(ctx(), c.key, c.from);
    click(arrow(c.row, c.arrowName));
    EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), c.key), c.to);
    EXPECT_EQ(value(c.row), c.shown);
  }
  UPlayerPrefs::SetInt(ctx(), S::button_color_key, 2);
  click(arrow("ButtonOpacity", "Left"));  // 50 -> 40
  for (const char* b : {"Shoot", "Reload", "Aim", "Switch", "Melee"})
    EXPECT_EQ(find(std::string("Menu/Panel/Pages/Buttons/Preview/") + b).getComponent<ui::Image>()->color(),
              (ui::Color{1, 0, 0, 0.4f}))
        << b;

  click(arrow("ButtonText", "Right"));
  EXPECT_FALSE(UPlayerPrefs::GetBool(ctx(), S::show_button_text_key));
  EXPECT_EQ(SettingsLog::shared(ctx()).msgs.back(), "show_button_text = False");
  EXPECT_FALSE(find("Menu/Panel/Pages/Buttons/Preview/Reload/Label").activeSelf());
  click(arrow("ButtonText", "Reset"));
  EXPECT_TRUE(UPlayerPrefs::GetBool(ctx(), S::show_button_text_key));
  EXPECT_EQ(value("ButtonText"), "ENABLED");
}

// The reset puts all ten positions and sizes back at once and the preview
// with them, logging the reset before the refresh; a button dragged over the
// page's controls does not hide them.
TEST_F(TouchLayoutEditorTest, ResetRestoresTheWholeLayout) {
  drag(Pointer::Mouse, centre(preview("Reload").gameObject()), {200, 600});
  tap(preview("Aim").gameObject());
  click(arrow("ButtonHeight", "Right"));
  ASSERT_NE(stored(ButtonLayout::Reload), S::reload_button_pos_default);
  ASSERT_EQ(UPlayerPrefs::GetFloat(ctx(), S::aim_button_height_key), 110.f);
  SettingsLog::shared(ctx()).msgs.clear();

  click(find("Menu/Panel/Pages/Buttons/ResetLayout"));
  for (int i = 0; i < ButtonLayout::kButtons; ++i) {
    const ButtonLayout::Keys& k = ButtonLayout::keys()[static_cast<size_t>(i)];
    SCOPED_TRACE(std::string(k.posX));
    EXPECT_EQ(stored(i), k.defaultPosition);
    EXPECT_EQ(UPlayerPrefs::GetFloat(ctx(), k.width), k.defaultSize.x);
    EXPECT_EQ(UPlayerPrefs::GetFloat(ctx(), k.height), k.defaultSize.y);
  }
  EXPECT_EQ(preview("Reload").anchoredPosition(), S::reload_button_pos_default);
  EXPECT_EQ(preview("Aim").sizeDelta(), S::aim_button_size_default);
  EXPECT_EQ(value("ButtonHeight"), "100px");
  EXPECT_EQ(SettingsLog::shared(ctx()).msgs,
            (std::vector<std::string>{"button_transforms_reset", "button_transforms_updated"}));
}

// A window closed in the middle of a drag leaves the stored place, not a
// half-dragged button.
TEST_F(TouchLayoutEditorTest, ClosingTheWindowMidDragKeepsTheStoredPlace) {
  const glm::vec2 from = centre(preview("Shoot").gameObject());
  press(Pointer::Finger, from);
  moveTo(Pointer::Finger, from, {400, 400});
  ASSERT_NE(preview("Shoot").anchoredPosition(), S::shoot_button_pos_default);
  pressEscape();
  ctx().advance(0.5f);
  send(ev::finger(SDL_FINGERUP, 7, 400.f / 1280.f, 400.f / 720.f));
  ctx().step();
  EXPECT_EQ(stored(ButtonLayout::Shoot), S::shoot_button_pos_default);
  EXPECT_EQ(preview("Shoot").anchoredPosition(), S::shoot_button_pos_default);
}

}  // namespace
}  // namespace bh
