/*
 * Subscribes to settings saves when first started and sends both that start and later saves
 * through Apply, which looks up the suit material for the stored colour.
 */
#include "weapons/weapon_arms.h"

#include "core/uplayer_prefs.h"
#include "platform/render/material_library.h"
#include "platform/render/render_world.h"
#include "settings/player_color_applier.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

void WeaponArms::onStart() {
  onSave_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { Apply(); });
  Apply();
}

// Held until destruction, not until disable, so that arms on a put-away gun still follow a save.
void WeaponArms::onDestroy() { onSave_.reset(); }

void WeaponArms::Apply() {
  const std::string_view path =
      PlayerColorApplier::materialPathFor(UPlayerPrefs::GetInt(context(), SettingsList::player_color_key));
  suit_.recolour(&gameObject(), render::RenderWorld::of(context()).materials().material(path));
}

}  // namespace bh
