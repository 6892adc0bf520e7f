/*
 * Holds the window events and open flags as state of the game context, so windows and the screens
 * that react to them need no references to each other.
 */
#include "ui/menu_windows.h"

#include "platform/engine/context.h"

namespace bh {

MenuWindows::Shared& MenuWindows::shared(engine::GameContext& context) { return context.state<Shared>(); }

void MenuWindows::SettingsMenuEnabled(engine::GameContext& context, bool open) {
  Shared& s = shared(context);
  s.settingsMenuOpen = open;
  s.onEnableSettingsMenu.raise(open);
}

void MenuWindows::ChatEnabled(engine::GameContext& context, bool open) {
  Shared& s = shared(context);
  s.chatOpen = open;
  s.onEnableChat.raise(open);
}

void MenuWindows::RequestSettings(engine::GameContext& context) {
  Shared& s = shared(context);
  // A request is not stored: with no subscriber it is logged and dropped, and a window that
  // subscribes later will not open because of it.
  if (!s.onRequestSettings.hasSubscribers()) {
    context.log().info("OpenSettings: no settings window in this scene");
    return;
  }
  s.onRequestSettings.raise();
}

void MenuWindows::RequestChat(engine::GameContext& context) {
  Shared& s = shared(context);
  if (!s.onRequestChat.hasSubscribers()) {
    context.log().info("OpenChat: no chat window in this scene");
    return;
  }
  s.onRequestChat.raise();
}

}  // namespace bh
