#pragma once
// The gun in hand's magazine and reserve on the HUD, "12 / 96", at a fixed
// place of the screen: it neither sways nor moves with the gun's reload or
// switch animations, and stays through a melee swing. "RELOADING" shows
// under it while the gun reloads. In the HUD colour, at the stored counter
// size ("ammo_count_size" points; 0 hides it), re-read when settings are
// saved. Hidden while no gun with a magazine is in hand (not spawned, or a
// melee weapon only) and while the options panel is open.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Text;
}

namespace bh {

class WeaponAmmunition;
class WeaponController;

class AmmoCounterUI : public engine::Component {
 public:
  engine::Ref<ui::Text> counterText;  // "12 / 96"
  engine::Ref<ui::Text> reloadText;   // shown while the gun reloads
  // Shown while a gun is in hand (the counter text's own object when unset).
  engine::Ref<engine::GameObject> group;
  // Canvas units of font per point of the stored counter size (180 points: 36).
  float fontPerPoint = 0.2f;

  void ApplySettings();
  // The local player's gun in hand, or null.
  WeaponAmmunition* GunInHand();

  void onEnable() override;
  void onLateUpdate() override;
  void onDisable() override;

 private:
  engine::GameObject* shownGroup() const;

  bool enabledBySetting_ = true;
  engine::Ref<engine::GameObject> rig_;
  engine::Ref<WeaponController> weapons_;
  engine::Subscription settingsSub_;
};

}  // namespace bh
