#pragma once
// Puts the shared windows into a scene: when first active it makes one copy
// of each window template this build has ("Windows/Settings",
// "Windows/Profile", "Windows/Armory", "Windows/Chat", as its flags allow)
// under its own object, then the run's audio manager and black fade from
// their templates unless objects tagged "AudioManager" / "BlackFade"
// already exist.
//
// In a match (`matchScene`) it comes with the local player's HUD, which goes
// when the player bleeds out: so it moves to the scene's root when it wakes,
// and a later HUD's copy drops itself while the first is there. There the
// pointer belongs to the game: while any window is open it frees a pointer
// the game had locked and quiets the player's held controls, and locks it
// again once every window is closed.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh {

class AddScreens : public engine::Component {
 public:
  static constexpr const char* kSettingsPath = "Windows/Settings";
  static constexpr const char* kProfilePath = "Windows/Profile";
  static constexpr const char* kArmoryPath = "Windows/Armory";
  static constexpr const char* kChatPath = "Windows/Chat";
  static constexpr const char* kAudioManagerPath = "AudioManager";
  static constexpr const char* kBlackFadePath = "BlackFade";

  bool addSettings = true;
  bool addProfile = true;
  bool addArmory = true;
  bool addChat = true;
  bool matchScene = false;

  engine::Ref<engine::GameObject> settingsMenu;
  engine::Ref<engine::GameObject> profileMenu;
  engine::Ref<engine::GameObject> armoryMenu;
  engine::Ref<engine::GameObject> chat;

  bool freedPointer() const { return freedPointer_; }

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Ref<engine::GameObject> add(const char* path);
  void windowsChanged();

  bool freedPointer_ = false;
  bool dropped_ = false;  // a second copy in a match scene
  engine::Subscription settingsSub_, profileSub_, armorySub_, chatSub_;
};

}  // namespace bh
