/*
 * Keeps the magazine counter in step with the gun in hand. Settings are applied on enable and
 * after each save, giving the colour, the font size and the on/off flag. onLateUpdate then polls
 * the gun through GunInHand and writes only what differs, and it skips the gun lookup while the
 * counter is hidden.
 */
#include "ui/ammo_counter_ui.h"

#include <algorithm>
#include <string>

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/text.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "ui/ui_controller.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_controller.h"

namespace bh {

void AmmoCounterUI::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySettings(); });
  ApplySettings();
}

void AmmoCounterUI::onDisable() { settingsSub_.reset(); }

engine::GameObject* AmmoCounterUI::shownGroup() const {
  if (group) return group.get();
  return counterText ? &counterText->gameObject() : nullptr;
}

void AmmoCounterUI::ApplySettings() {
  engine::GameContext& ctx = context();
  const std::int32_t size = UPlayerPrefs::GetInt(ctx, SettingsList::ammo_count_size_key);
  enabledBySetting_ = size > 0;
  const std::int32_t index = UPlayerPrefs::GetInt(ctx, SettingsList::hud_color_key);
  const engine::Vec4 color = List::HudColor(index);
  if (ui::Text* text = counterText.get()) {
    text->setColor(color);
    // A stored size of 180 at 0.2 per point gives 36. The floor of 1 keeps a size of 0, which
    // hides the counter anyway, from setting a zero font size.
    text->setFontSize(std::max(1.f, static_cast<float>(size) * fontPerPoint));
  }
  if (ui::Text* text = reloadText.get()) text->setColor({color.r, color.g, color.b, color.a * 0.8f});
}

WeaponAmmunition* AmmoCounterUI::GunInHand() {
  engine::GameObject* rig = Inputs::shared(context()).localPlayer.get();
  // The component search runs only when the local player's object changes. The active weapon is
  // asked for on each call, so a weapon switch needs no new search.
  if (rig != rig_.get()) {
    rig_ = engine::makeRef(rig);
    WeaponController* found = rig ? rig->getComponent<WeaponController>() : nullptr;
    if (rig && !found) found = rig->getComponentInChildren<WeaponController>(true);
    weapons_ = engine::makeRef(found);
  }
  WeaponController* weapons = weapons_.get();
  engine::GameObject* gun = weapons ? weapons->ActiveWeapon() : nullptr;
  return gun ? gun->getComponent<WeaponAmmunition>() : nullptr;
}

void AmmoCounterUI::onLateUpdate() {
  engine::GameObject* shown = shownGroup();
  if (!shown) return;
  // Like the points, it makes way for the options panel.
  const bool shownNow = enabledBySetting_ && !UIController::OptionsEnabled(context());
  const WeaponAmmunition* gun = shownNow ? GunInHand() : nullptr;
  // A null gun also stands for a counter switched off or covered by the options panel, so this one
  // test hides the group in each case.
  if (shown->activeSelf() != (gun != nullptr)) shown->setActive(gun != nullptr);
  if (!gun) return;
  if (ui::Text* text = counterText.get()) {
    const std::string value = WeaponAmmunition::CounterText(gun->BulletsInClip(), gun->AmmoLeft());
    if (text->text() != value) text->setText(value);
  }
  if (ui::Text* text = reloadText.get(); text && text->gameObject().activeSelf() != gun->Reloading())
    text->gameObject().setActive(gun->Reloading());
}

}  // namespace bh
