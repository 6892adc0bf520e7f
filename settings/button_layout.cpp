/*
 * Keeps the position and size of five buttons as floats in the player preferences. A constant
 * table gives each button its four preference keys and its defaults; read takes one button's
 * values by index, storeDefaults overwrites those of every button, and keys hands out the table
 * itself. No layout is cached here, so each read goes back to the preferences.
 */
#include "settings/button_layout.h"

#include "core/uplayer_prefs.h"
#include "settings/settings_list.h"

namespace bh {

namespace {

using S = SettingsList;

// The place in the table is the index that read takes, from 0 for shoot to 4 for melee, so
// reordering the rows changes what an index means.
constexpr std::array<ButtonLayout::Keys, ButtonLayout::kButtons> kKeys{{
    {S::shoot_button_pos_x_key, S::shoot_button_pos_y_key, S::shoot_button_width_key, S::shoot_button_height_key,
     S::shoot_button_pos_default, S::shoot_button_size_default},
    {S::reload_button_pos_x_key, S::reload_button_pos_y_key, S::reload_button_width_key,
     S::reload_button_height_key, S::reload_button_pos_default, S::reload_button_size_default},
    {S::aim_button_pos_x_key, S::aim_button_pos_y_key, S::aim_button_width_key, S::aim_button_height_key,
     S::aim_button_pos_default, S::aim_button_size_default},
    {S::switch_button_pos_x_key, S::switch_button_pos_y_key, S::switch_button_width_key,
     S::switch_button_height_key, S::switch_button_pos_default, S::switch_button_size_default},
    {S::melee_button_pos_x_key, S::melee_button_pos_y_key, S::melee_button_width_key, S::melee_button_height_key,
     S::melee_button_pos_default, S::melee_button_size_default},
}};

}  // namespace

const std::array<ButtonLayout::Keys, ButtonLayout::kButtons>& ButtonLayout::keys() { return kKeys; }

ButtonLayout::Rect ButtonLayout::read(engine::GameContext& context, int i) {
  const Keys& k = kKeys[static_cast<size_t>(i)];
  Rect r{{UPlayerPrefs::GetFloat(context, k.posX), UPlayerPrefs::GetFloat(context, k.posY)},
         {UPlayerPrefs::GetFloat(context, k.width), UPlayerPrefs::GetFloat(context, k.height)}};
  // The defaults replace the position too, and only when neither side is positive: 0 by 0 falls
  // back, 120 by 0 is kept as read.
  if (r.size.x <= 0.f && r.size.y <= 0.f) r = {k.defaultPosition, k.defaultSize};
  return r;
}

void ButtonLayout::storeDefaults(engine::GameContext& context) {
  for (const Keys& k : kKeys) {
    UPlayerPrefs::SetFloat(context, k.posX, k.defaultPosition.x);
    UPlayerPrefs::SetFloat(context, k.posY, k.defaultPosition.y);
    UPlayerPrefs::SetFloat(context, k.width, k.defaultSize.x);
    UPlayerPrefs::SetFloat(context, k.height, k.defaultSize.y);
  }
}

}  // namespace bh
