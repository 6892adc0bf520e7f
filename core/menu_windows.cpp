/*
 * Keeps the open flags and events of the shared windows in the context's state and reaches them
 * through static functions. A window's report stores its flag and then raises its event; a request
 * travels the other way, through one helper, and leaves the flags alone. A flag therefore changes
 * when a report arrives, not when a button asks.
 */
#include "core/menu_windows.h"

#include "platform/engine/context.h"

namespace bh {

MenuWindows::Shared& MenuWindows::shared(engine::GameContext& context) { return context.state<Shared>(); }

void MenuWindows::SettingsMenuEnabled(engine::GameContext& context, bool open) {
  Shared& s = shared(context);
  // Stored before the raise, so a subscriber that calls AnyOpen from its handler already sees the
  // new state.
  s.settingsMenuOpen = open;
  s.onEnableSettingsMenu.raise(open);
}

void MenuWindows::ChatEnabled(engine::GameContext& context, bool open) {
  Shared& s = shared(context);
  s.chatOpen = open;
  s.onEnableChat.raise(open);
}

void MenuWindows::ProfileMenuEnabled(engine::GameContext& context, bool open) {
  Shared& s = shared(context);
  s.profileMenuOpen = open;
  s.onEnableProfileMenu.raise(open);
}

void MenuWindows::ArmoryEnabled(engine::GameContext& context, bool open) {
  Shared& s = shared(context);
  s.armoryOpen = open;
  s.onEnableArmory.raise(open);
}

bool MenuWindows::AnyOpen(engine::GameContext& context) {
  const Shared& s = shared(context);
  // The sliding options panel has a flag of its own, which does not count here.
  return s.settingsMenuOpen || s.chatOpen || s.profileMenuOpen || s.armoryOpen;
}

namespace {

void request(engine::GameContext& context, engine::Event<>& event, const char* operation, const char* window) {
  // An unheard request is dropped, not kept: a window that subscribes later is not opened by it.
  if (!event.hasSubscribers()) {
    context.log().info("{}: no {} window in this scene", operation, window);
    return;
  }
  event.raise();
}

}  // namespace

void MenuWindows::RequestSettings(engine::GameContext& context) {
  request(context, shared(context).onRequestSettings, "OpenSettings", "settings");
}

void MenuWindows::RequestChat(engine::GameContext& context) {
  request(context, shared(context).onRequestChat, "OpenChat", "chat");
}

void MenuWindows::RequestProfile(engine::GameContext& context) {
  request(context, shared(context).onRequestProfile, "OpenProfile", "profile");
}

void MenuWindows::RequestArmory(engine::GameContext& context) {
  request(context, shared(context).onRequestArmory, "OpenArmory", "armory");
}

}  // namespace bh
