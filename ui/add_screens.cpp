/*
 * Fills a scene with the shared windows and, in a match, passes the pointer between the game and
 * those windows. onCreate settles which copy stays, and its dropped_ flag makes onStart and
 * onEnable do nothing in the one that goes. The four window events all lead to windowsChanged,
 * which asks MenuWindows about all windows at once and ignores the event's own value.
 */
#include "ui/add_screens.h"

#include "core/global.h"
#include "core/menu_windows.h"
#include "platform/engine/context.h"
#include "settings/inputs.h"

namespace bh {

engine::Ref<engine::GameObject> AddScreens::add(const char* path) {
  if (!context().templates().has(path)) return {};
  return engine::makeRef(context().templates().instantiate(path, transform()));
}

void AddScreens::onCreate() {
  if (!matchScene) return;
  for (AddScreens* other : context().scenes().findObjectsOfType<AddScreens>())
    if (other != this && other->matchScene && !other->dropped_) {
      // Also takes this copy out of later searches, so one on its way out cannot push out a newer
      // screen.
      dropped_ = true;
      engine::destroy(gameObject());
      return;
    }
  transform().setParent(nullptr, false);
}

void AddScreens::onStart() {
  if (dropped_) return;
  if (addSettings) settingsMenu = add(kSettingsPath);
  if (addProfile) profileMenu = add(kProfilePath);
  if (addArmory) armoryMenu = add(kArmoryPath);
  if (addChat) chat = add(kChatPath);
  engine::SceneManager& scenes = context().scenes();
  engine::Templates& templates = context().templates();
  if (!scenes.findWithTag("AudioManager") && templates.has(kAudioManagerPath)) templates.instantiate(kAudioManagerPath);
  if (!scenes.findWithTag("BlackFade") && templates.has(kBlackFadePath)) templates.instantiate(kBlackFadePath);
}

void AddScreens::onEnable() {
  if (!matchScene || dropped_) return;
  MenuWindows::Shared& w = MenuWindows::shared(context());
  settingsSub_ = w.onEnableSettingsMenu.subscribe([this](bool) { windowsChanged(); });
  profileSub_ = w.onEnableProfileMenu.subscribe([this](bool) { windowsChanged(); });
  armorySub_ = w.onEnableArmory.subscribe([this](bool) { windowsChanged(); });
  chatSub_ = w.onEnableChat.subscribe([this](bool) { windowsChanged(); });
}

void AddScreens::onDisable() {
  settingsSub_.reset();
  profileSub_.reset();
  armorySub_.reset();
  chatSub_.reset();
}

void AddScreens::windowsChanged() {
  engine::GameContext& ctx = context();
  if (MenuWindows::AnyOpen(ctx)) {
    // The window is used with the pointer; nothing the player held goes on.
    Inputs::Shared& in = Inputs::shared(ctx);
    in.triggerState = in.meleeState = false;
    in.vertical = in.horizontal = in.mouseX = in.mouseY = 0.f;
    // A second window finds the pointer already free, so freedPointer_ keeps its value from the
    // first.
    if (Global::MouseLocked(ctx)) {
      Global::SetMouseLocked(ctx, false);
      freedPointer_ = true;
    }
    return;
  }
  // Locks only a pointer this component freed; one that was free before the windows opened stays
  // free.
  if (freedPointer_) Global::SetMouseLocked(ctx, true);
  freedPointer_ = false;
}

}  // namespace bh
