/*
 * Looks up the stored colour's material and puts it on the arm renderer, once at start and again
 * after each settings save. The save subscription is held from start to destruction, so a save
 * also reaches a component that is disabled in between.
 */
#include "settings/player_color_applier.h"

#include <string>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

std::string_view PlayerColorApplier::materialPathFor(int storedColor) {
  const auto count = static_cast<std::int32_t>(SettingsList::player_colors.size());
  // The cast to an unsigned index relies on WrapIndex returning 0 to count - 1, for negative
  // stored values too.
  return SettingsList::player_colors[static_cast<size_t>(SettingsController::WrapIndex(storedColor, 0, count))];
}

void PlayerColorApplier::onStart() {
  onSave_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { Apply(); });
  Apply();
}

void PlayerColorApplier::onDestroy() { onSave_.reset(); }

void PlayerColorApplier::Apply() {
  if (!playerRenderer) return;
  const std::string_view path = materialPathFor(UPlayerPrefs::GetInt(context(), SettingsList::player_color_key));
  render::MaterialPtr material = render::RenderWorld::of(context()).materials().material(path);
  // An unknown path leaves the renderer's present material in place.
  if (!material) {
    log().warning("PlayerColorApplier: no material \"" + std::string(path) + "\"");
    return;
  }
  playerRenderer->setSharedMaterial(std::move(material));
}

}  // namespace bh
