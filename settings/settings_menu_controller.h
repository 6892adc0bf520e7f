#pragma once
// Opens and closes the settings window over whatever screen it sits in (the
// menu, the lobby, a match): a fade of the window's canvas group, and the
// class-wide open flag and event the other screens follow (MenuWindows).
//
// The window listens for MenuWindows::RequestSettings while it exists. A
// request starts the fade in and reports the window open; Escape or the
// window's CLOSE control starts the fade out and reports it closed. Requests
// that arrive while a fade runs are dropped.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class CanvasGroup;
}

namespace bh {

class SettingsMenuController : public engine::Component {
 public:
  struct Shared {
    // Asks every settings window of the client to close.
    engine::Event<> onRequestClose;
  };
  static Shared& shared(engine::GameContext& context);

  engine::Ref<ui::CanvasGroup> settingsMenuGroup;  // the whole window
  float fadeSpeed = 5;                             // opacity per second
  bool busy = false;                               // a fade is running

  // true asks the window to open (as the settings buttons of the menu, the
  // lobby, the HUD and the world stations do); false asks it to close.
  static void EventEnableSettingsMenu(engine::GameContext& context, bool enable);
  // The settings window is open (from the start of its fade in to the start
  // of its fade out).
  static bool OptionsMenuEnabled(engine::GameContext& context);

  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onLateUpdate() override;

  // Opens the window (false closes it); dropped while a fade runs.
  void EnableSettingsMenu(bool enable);
  // Closes the window; dropped while a fade runs or when it is closed.
  void DisableSettingsMenu();

  // This window is open.
  bool isOpen() const { return open_; }

 private:
  enum class Fade { None, In, Out };
  engine::Routine fadeIn();
  engine::Routine fadeOut();
  void closeNow();

  engine::Subscription requestSub_, closeSub_;
  engine::RoutineHandle fade_;
  Fade fading_ = Fade::None;
  bool open_ = false;
};

}  // namespace bh
