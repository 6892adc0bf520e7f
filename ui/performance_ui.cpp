/*
 * Measures each frame and refreshes the counter's text at a slower pace. onEnable subscribes to
 * saved settings and applies the current one at once; ApplySetting switches the text's object,
 * while onUpdate goes on measuring even when the text is hidden.
 */
#include "ui/performance_ui.h"

#include <cstdio>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/text.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "ui/ui_controller.h"

namespace bh {

std::string PerformanceUI::Format(float fps, float ms) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms %.1f fps", static_cast<double>(ms), static_cast<double>(fps));
  return text;
}

PerformanceUI::Reading PerformanceUI::Measure(float frameSeconds) {
  Reading r;
  // Zero or negative time gives a zero reading instead of a division by zero.
  if (frameSeconds <= 0.f) return r;
  // A frame of 0.0167 s gives 59.9, shown as 60.0, while ms stays at 16.7.
  r.fps = 1.f / frameSeconds;
  // About 60 reads as a steady 60.
  if (r.fps > 59.f && r.fps < 61.f) r.fps = 60.f;
  r.ms = frameSeconds * 1000.f;
  return r;
}

void PerformanceUI::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySetting(); });
  ApplySetting();
  sinceText_ = 0.0;
}

void PerformanceUI::onDisable() { settingsSub_.reset(); }

void PerformanceUI::ApplySetting() {
  ui::Text* text = performanceText.get();
  if (!text) return;
  const bool on = UPlayerPrefs::GetBool(context(), SettingsList::fps_counter_key);
  text->gameObject().setActive(on && !UIController::OptionsEnabled(context()));
}

void PerformanceUI::onUpdate() {
  const float dt = clock().unscaledDeltaTime > 0.f ? clock().unscaledDeltaTime : clock().deltaTime;
  if (dt <= 0.f) return;
  const Reading r = Measure(dt);
  fps = r.fps;
  ms = r.ms;
  sinceText_ += dt;
  // At 3 per second the text waits a third of a second; a rate of zero or less refreshes it every
  // frame.
  if (updateRate > 0.f && sinceText_ < 1.0 / updateRate) return;
  sinceText_ = 0.0;
  if (ui::Text* text = performanceText.get()) text->setText(Format(fps, ms));
}

}  // namespace bh
