/*
 * Reads the stored shadow quality at start and after each settings save while enabled, then
 * switches the lights to match.
 */
#include "settings/quality_applier.h"

#include "core/uplayer_prefs.h"
#include "platform/engine/object.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

void QualityApplier::onEnable() {
  onSave_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplyQualitySettings(); });
}

void QualityApplier::onDisable() { onSave_.reset(); }

void QualityApplier::onStart() { ApplyQualitySettings(); }

void QualityApplier::ApplyQualitySettings() {
  engine::Ref<engine::GameObject>* lights[] = {&realtimeShadowLight_LOW, &realtimeShadowLight_MEDIUM,
                                               &realtimeShadowLight_HIGH, &realtimeShadowLight_ULTRA};
  // All lights go off before one goes on, so a change of quality never leaves two lit; empty
  // references are skipped.
  for (auto* light : lights)
    if (*light) (*light)->setActive(false);
  const int shadows = UPlayerPrefs::GetInt(context(), SettingsList::realtime_shadows_key);
  if (shadows >= 1 && shadows <= 4) {
    // Quality 3 picks lights[2], the HIGH one.
    if (auto& chosen = *lights[shadows - 1]) chosen->setActive(true);
  }
}

}  // namespace bh
