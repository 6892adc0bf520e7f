#pragma once
// One game client (real stores in a scratch folder, every component type,
// the game's content) with the real settings window template instantiated
// in its scene, and a mouse driven through the interface's real pointer
// events, on the test clock.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/game/local_match.h"
#include "core/menu_windows.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "settings/settings_menu_controller.h"
#include "settings/settings_ui_controller.h"

namespace bh::testing {

inline constexpr const char* kSettingsWindow = "Windows/Settings";

// A mouse for one context's interface: each frame takes the pending state.
class TestMouse {
 public:
  explicit TestMouse(engine::GameContext& ctx) : ctx_(&ctx) {
    ui::UiSystem& ui = ui::UiSystem::of(ctx);
    ui.setScreenSize({1280, 720});
    ui.setScreenSizeSource([] { return glm::vec2(1280, 720); });
    ui.setInputSource([this] {
      ui::UiInputFrame f = ui::UiInputFrame::pointer(ui::kMousePointerId, at_, held_, pressed_, released_);
      pressed_ = released_ = false;
      f.unscaledDeltaTime = 1.f / 60;
      return f;
    });
  }
  // Clicks the middle of an object: press in one frame, release in the next.
  void click(engine::GameObject& target) {
    at_ = centreOf(target);
    held_ = pressed_ = true;
    ctx_->step();
    held_ = false;
    released_ = true;
    ctx_->step();
  }
  glm::vec2 centreOf(engine::GameObject& o) {
    ui::UiSystem::of(*ctx_).layout();
    auto c = ui::rectOf(o).screenCorners();
    return (c[0] + c[2]) * 0.5f;
  }

 private:
  engine::GameContext* ctx_;
  glm::vec2 at_{0, 0};
  bool held_ = false, pressed_ = false, released_ = false;
};

class SettingsWindowFixture : public ::testing::Test {
 protected:
  SettingsWindowFixture() : log(ctx().log()), mouse(ctx()) { ctx().log().setEcho(false); }

  engine::GameContext& ctx() { return match.client(0).context(); }

  // The window as the scenes make it: a child of a screen's own object.
  engine::GameObject& instantiateWindow() {
    engine::GameObject& holder = ctx().createObject("Screens");
    engine::GameObject* window = ctx().templates().instantiate(kSettingsWindow, holder.transform());
    EXPECT_NE(window, nullptr);
    window_ = window;
    ctx().step();
    return *window;
  }
  engine::GameObject& window() { return *window_; }
  SettingsMenuController& menu() { return *window_->getComponent<SettingsMenuController>(); }
  SettingsUIController& screen() { return *window_->getComponentInChildren<SettingsUIController>(true); }
  engine::GameObject& find(const std::string& path) {
    engine::Transform* t = window_->transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  ui::CanvasGroup& group() { return *find("Menu").getComponent<ui::CanvasGroup>(); }
  std::string label(const std::string& path) { return find(path).getComponent<ui::Text>()->text(); }

  void open() {
    MenuWindows::RequestSettings(ctx());
    ctx().advance(0.5f);
  }
  void pressEscape() {
    input::inputState(ctx()).pressKey(input::Key::Escape);
    ctx().step();
    input::inputState(ctx()).releaseKey(input::Key::Escape);
  }
  // Lets a page switch and the labels' delayed refresh finish.
  void settle() { ctx().advance(0.5f); }

  game::LocalMatch match{};
  engine::CapturedLog log;
  TestMouse mouse;
  engine::GameObject* window_ = nullptr;
};

}  // namespace bh::testing
