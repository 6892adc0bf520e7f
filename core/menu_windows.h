#pragma once
// The class-wide open requests of the shared windows a scene can open over
// its own screen: the settings menu, the profile, the armory and the chat.
// A window raises its event with true when it opens and false when it
// closes (and keeps the flag), the menu's, lobby's and HUD's buttons ask for
// them through Request*, and screens that must hide or stay quiet while a
// window is open subscribe or read the flags.
//
// The windows themselves subscribe to the request events; while a window
// does not exist in the scene a request for it is only logged.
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
    // Raised by the profile window / the armory as it opens and closes.
    engine::Event<bool> onEnableProfileMenu;
    engine::Event<bool> onEnableArmory;
    // Asks the settings menu / the chat / the profile / the armory to open.
    engine::Event<> onRequestSettings;
    engine::Event<> onRequestChat;
    engine::Event<> onRequestProfile;
    engine::Event<> onRequestArmory;
    bool settingsMenuOpen = false;
    bool chatOpen = false;
    bool profileMenuOpen = false;
    bool armoryOpen = false;
    // The match HUD's sliding options panel is out (`UIController.OptionsEnabled`;
    // the chat reads it).
    bool optionsPanelOpen = false;
  };
  static Shared& shared(engine::GameContext& context);

  // A window reports that it opened or closed: the flag, then the event.
  static void SettingsMenuEnabled(engine::GameContext& context, bool open);
  static void ChatEnabled(engine::GameContext& context, bool open);
  static void ProfileMenuEnabled(engine::GameContext& context, bool open);
  static void ArmoryEnabled(engine::GameContext& context, bool open);
  // Whether any of the four windows is open.
  static bool AnyOpen(engine::GameContext& context);
  // Asks for the window; logged when no window listens.
  static void RequestSettings(engine::GameContext& context);
  static void RequestChat(engine::GameContext& context);
  static void RequestProfile(engine::GameContext& context);
  static void RequestArmory(engine::GameContext& context);
};

}  // namespace bh
