#pragma once
// The class-wide open requests of the windows a match can open over the
// HUD: the settings menu and the chat. A window raises its event with true
// when it opens and false when it closes (and keeps the flag), the HUD's
// buttons ask for them through Request*, and screens that must hide or stay
// quiet while a window is open subscribe or read the flags.
//
// The settings menu and the chat windows themselves subscribe to the
// request events; while neither exists a request is only logged.
#include "platform/engine/event.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

struct MenuWindows {
  struct Shared {
    // Raised by the settings menu as it opens (true) and closes (false).
    engine::Event<bool> onEnableSettingsMenu;
    // Raised by the chat as it opens (true) and closes (false).
    engine::Event<bool> onEnableChat;
    // Asks the settings menu / the chat to open.
    engine::Event<> onRequestSettings;
    engine::Event<> onRequestChat;
    bool settingsMenuOpen = false;
    bool chatOpen = false;
  };
  static Shared& shared(engine::GameContext& context);

  // A window reports that it opened or closed: the flag, then the event.
  static void SettingsMenuEnabled(engine::GameContext& context, bool open);
  static void ChatEnabled(engine::GameContext& context, bool open);
  // Asks for the window; logged when no window listens.
  static void RequestSettings(engine::GameContext& context);
  static void RequestChat(engine::GameContext& context);
};

}  // namespace bh
