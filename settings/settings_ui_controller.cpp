/*
 * Fills the settings window's labels from the stored preferences and fades between its pages.
 * Enabling it subscribes to the save event, hides the pages and opens the controls page; from then
 * on each save event runs UpdateInterface, which rewrites the labels, some at once and some after
 * a short wait. Page changes go through SwitchSettingsGroup, which marks the tab and starts the
 * switchPage routine, with busy shutting out a second switch until the fade ends. The static
 * naming functions turn stored numbers into words and also serve the settings log.
 */
#include "settings/settings_ui_controller.h"

#include <algorithm>

#include "bolthaven/version.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "settings/screen.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

using S = SettingsList;

namespace {

// Labels are optional: an unset reference is skipped, so the update methods can write their rows
// without checking each one.
void setText(const engine::Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->setText(text);
}

// A table entry by a stored index; an index outside the table (a damaged
// store) reads as the first entry, as the HUD does.
template <class Table>
auto pick(const Table& table, std::int32_t index) {
  // The sign is tested before the cast, since -1 cast to size_t would become a huge number.
  return table[index >= 0 && static_cast<size_t>(index) < table.size() ? static_cast<size_t>(index) : 0];
}

}  // namespace

SettingsUIController::Shared& SettingsUIController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

// ---- how values read ------------------------------------------------------

std::string SettingsUIController::OnOff(bool on) { return on ? "ENABLED" : "DISABLED"; }

std::string SettingsUIController::YesNo(bool on) { return on ? "YES" : "NO"; }

std::string SettingsUIController::ColorName(int index) {
  switch (index) {
    case 0: return "WHITE";
    case 1: return "BLACK";
    case 2: return "RED";
    case 3: return "GREEN";
    case 4: return "BLUE";
    case 5: return "CYAN";
    case 6: return "MAGENTA";
    // Index 7 and anything outside 0 to 6 end up here, so a stored value out of range still gets a
    // name.
    default: return "YELLOW";
  }
}

std::string SettingsUIController::TextureQualityName(int value) {
  switch (value) {
    case 1: return "LOW";
    case 2: return "MEDIUM";
    case 3: return "HIGH";
    // Covers 4 and also 0 or less: only 1 to 3 have names of their own.
    default: return "ULTRA";
  }
}

std::string SettingsUIController::AntiAliasingName(int value) {
  switch (value) {
    case 0: return "DISABLED";
    case 1: return "2x";
    case 2: return "4x";
    default: return "8x";
  }
}

std::string SettingsUIController::ShadowsName(int value) {
  switch (value) {
    case 0: return "DISABLED";
    case 1: return "Low";
    case 2: return "Medium";
    case 3: return "High";
    default: return "Ultra";
  }
}

std::string SettingsUIController::Decibels(int value) {
  // Negative numbers bring their own minus sign, so only the others get a prefix: -10 reads
  // "-10dB", 0 reads "+0dB" and 5 reads "+5dB".
  return (value < 0 ? "" : "+") + std::to_string(value) + "dB";
}

std::string SettingsUIController::HudColorName(int index) { return std::string(pick(List::hudColorsNames, index)); }

std::string SettingsUIController::ResolutionText(engine::GameContext& context) {
  int width = Screen::of(context).width(), height = Screen::of(context).height();
  // The renderer's size, when there is a renderer, replaces the screen's, so the label shows what
  // is really drawn rather than the stored setting.
  if (const render::Renderer* renderer = render::RenderWorld::of(context).renderer()) {
    const glm::ivec2 size = renderer->renderSize();
    width = size.x;
    height = size.y;
  }
  return std::to_string(width) + " x " + std::to_string(height);
}

// ---- lifecycle --------------------------------------------------------------

std::vector<ui::CanvasGroup*> SettingsUIController::pages() const {
  return {controlsGroup.get(), buttonsGroup.get(), videoGroup.get(), audioGroup.get(), uiGroup.get(), keysGroup.get()};
}

// Puts a page into the state switchPage expects of a new one: at opacity 0 its fade in runs the
// full way, and it takes no input until that fade is done.
void SettingsUIController::hidePage(ui::CanvasGroup* page) {
  if (!page) return;
  page->setAlpha(0);
  page->setInteractable(false);
  page->gameObject().setActive(false);
}

// GCC 12 misreads the bounds of the version text's temporary
// (-Warray-bounds, -Wstringop-overflow: known false positives of its string
// inlining) when this file shares a unity batch with some neighbours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
void SettingsUIController::onEnable() {
  // Stand-in until the touch-layout editor exists: whatever on this object
  // answers for the selected button.
  if (!buttonController) {
    // ButtonSizeSelection is looked for by a cast over the components, so one of any class
    // qualifies as long as it also implements that interface.
    for (engine::Component* c : getComponents<engine::Component>())
      if (dynamic_cast<ButtonSizeSelection*>(c)) buttonController = engine::makeRef(c);
  }
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { UpdateInterface(); });
  for (ui::CanvasGroup* page : pages()) hidePage(page);
  // A switch cut short when the window closed ended with its routine.
  busy = false;
  // Both this and the busy reset must come before the switch below. A busy flag left set would
  // make SwitchSettingsGroup return at once, and an old currentGroup would make switchPage treat a
  // page just hidden as the one to fade out.
  currentGroup.reset();
  SwitchSettingsGroup(controlsGroup.get());
  UpdateInterface();
  // The switch above already shows this text, unless there is no controls page; then it returns
  // early and this call still fills the help.
  ShowSettingsInfo(0);
  if (ui::Text* version = versionText.get()) version->setText(std::string("Bolthaven v") + kGameVersion);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Stops saves from refreshing a disabled window. Nothing is lost, as onEnable subscribes again and
// rereads the values.
void SettingsUIController::onDisable() { settingsSub_.reset(); }

// ---- tabs and help ----------------------------------------------------------

void SettingsUIController::markTab(ui::Graphic* text, ui::Graphic* bar) {
  if (text) text->setColor(highlightColor);
  if (bar) bar->setColor(highlightColor);
}

// Dims the markers of all six tabs before lighting one pair, so the previous tab need not be
// remembered. The help panel is switched on first and off again for the two pages that do without
// it. Choosing the page already shown is not filtered out: it fades out and back in.
void SettingsUIController::SwitchSettingsGroup(ui::CanvasGroup* newGroup) {
  if (busy || !newGroup) return;
  for (const auto* marker : {&controlsTextHighlight, &controlsBarHighlight, &buttonsTextHighlight,
                             &buttonsBarHighlight, &videoTextHighlight, &videoBarHighlight, &audioTextHighlight,
                             &audioBarHighlight, &uiTextHighlight, &uiBarHighlight, &keysTextHighlight,
                             &keysBarHighlight})
    if (ui::Graphic* g = marker->get()) g->setColor(nonHighlightColor);
  if (engine::GameObject* panel = info.get()) panel->setActive(true);

  if (newGroup == controlsGroup.get()) {
    markTab(controlsTextHighlight.get(), controlsBarHighlight.get());
    ShowSettingsInfo(0);
  } else if (newGroup == buttonsGroup.get()) {
    markTab(buttonsTextHighlight.get(), buttonsBarHighlight.get());
    if (engine::GameObject* panel = info.get()) panel->setActive(false);
  } else if (newGroup == videoGroup.get()) {
    markTab(videoTextHighlight.get(), videoBarHighlight.get());
    // The numbers passed here and in the sibling branches are positions in
    // SettingsList::settingsInfo, so inserting or reordering help texts there means adjusting
    // them.
    ShowSettingsInfo(5);
  } else if (newGroup == audioGroup.get()) {
    markTab(audioTextHighlight.get(), audioBarHighlight.get());
    ShowSettingsInfo(13);
  } else if (newGroup == uiGroup.get()) {
    markTab(uiTextHighlight.get(), uiBarHighlight.get());
    ShowSettingsInfo(17);
  } else if (newGroup == keysGroup.get()) {
    markTab(keysTextHighlight.get(), keysBarHighlight.get());
    if (engine::GameObject* panel = info.get()) panel->setActive(false);  // the page uses the full width
  }
  startRoutine(switchPage(newGroup));
}

// Runs over several frames: the old page fades out and is deactivated before the new one appears,
// so the two never overlap. Input is cut at the start of the fade out and granted at the end of
// the fade in, which keeps half-faded controls from being pressed. With a fadeSpeed of 5 and
// frames of 0.02 s, each step is 0.1 and a fade takes about ten frames.
engine::Routine SettingsUIController::switchPage(ui::CanvasGroup* newGroup) {
  busy = true;
  if (ui::CanvasGroup* old = currentGroup.get()) {
    old->setInteractable(false);
    while (old->alpha() > 0) {
      old->setAlpha(old->alpha() - clock().deltaTime * fadeSpeed);
      co_await engine::nextFrame();
    }
    old->gameObject().setActive(false);
  }
  currentGroup = engine::makeRef(newGroup);
  newGroup->gameObject().setActive(true);
  while (newGroup->alpha() < 1) {
    newGroup->setAlpha(newGroup->alpha() + clock().deltaTime * fadeSpeed);
    co_await engine::nextFrame();
  }
  newGroup->setInteractable(true);
  busy = false;
}

void SettingsUIController::ShowSettingsInfo(int i) {
  // An index outside the table gives an empty string, which clears the help labels instead of
  // leaving the last text standing.
  const std::string text =
      i >= 0 && static_cast<size_t>(i) < S::settingsInfo.size() ? std::string(S::settingsInfo[static_cast<size_t>(i)])
                                                                 : std::string();
  for (auto& label : infoText) setText(label, text);
}

// ---- labels -----------------------------------------------------------------

void SettingsUIController::UpdateInterface() {
  UpdateControls();
  UpdateButtons();
  // Each call starts its own wait, so two quick saves repaint these pages twice. The values are
  // read after the wait, not before, so the later repaint shows the newest ones.
  startRoutine(updateLater());
}

engine::Routine SettingsUIController::updateLater() {
  // The wait gives ResolutionText the size the renderer has a tenth of a second after the save,
  // not the one at the moment of the event.
  co_await engine::waitSeconds(0.1f);
  UpdateVideo();
  UpdateAudio();
  UpdateUI();
}

void SettingsUIController::UpdateControls() {
  engine::GameContext& ctx = context();
  auto number = [&](std::string_view key) { return std::to_string(UPlayerPrefs::GetInt(ctx, key)); };
  setText(sensitivityValue, number(S::sensitivity_key));
  setText(sensitivityAimingValue, number(S::sensitivity_aiming_key));
  setText(joystickSizeValue, number(S::joystick_size_key));
  setText(joystickDragLengthValue, number(S::joystick_drag_length_key));
  setText(joystickStaticValue, OnOff(UPlayerPrefs::GetBool(ctx, S::joystick_static_key)));
  setText(playerColorValue, ColorName(UPlayerPrefs::GetInt(ctx, S::player_color_key)));
}

// Writes the button page's labels and paints its preview from the same stored values. The frame
// sprites are fetched through the shared buttonFrameSource only while the list is empty, so later
// calls reuse them.
void SettingsUIController::UpdateButtons() {
  engine::GameContext& ctx = context();
  const bool showText = UPlayerPrefs::GetBool(ctx, S::show_button_text_key);
  const std::int32_t frame = UPlayerPrefs::GetInt(ctx, S::button_frame_key);
  const std::int32_t colorIndex = UPlayerPrefs::GetInt(ctx, S::button_color_key);
  const std::int32_t opacity = UPlayerPrefs::GetInt(ctx, S::button_opacity_key);

  setText(showButtonTextValue, OnOff(showText));
  // Frames are stored from 0 and shown from 1, so 0 reads "1". Widening to 64 bits keeps the
  // addition from overflowing on the largest stored int.
  setText(buttonFrameTextValue, std::to_string(static_cast<std::int64_t>(frame) + 1));
  setText(buttonColorValue, ColorName(colorIndex));
  setText(buttonOpacityValue, std::to_string(opacity) + "%");
  std::optional<engine::Vec2> size;
  // The cast of a null pointer is null, so an unset controller is handled like one with nothing
  // selected: size stays empty and both labels show "-".
  if (auto* editor = dynamic_cast<const ButtonSizeSelection*>(buttonController.get()))
    size = editor->SelectedButtonSize();
  // The cast drops the fraction, so 119.9 reads "119px".
  auto px = [](float v) { return std::to_string(static_cast<int>(v)) + "px"; };
  setText(buttonWidthValue, size ? px(size->x) : "-");
  setText(buttonHeightValue, size ? px(size->y) : "-");

  // The preview, as the HUD shows the real buttons.
  if (buttonFrames.empty() && shared(ctx).buttonFrameSource) buttonFrames = shared(ctx).buttonFrameSource(ctx);
  const engine::Vec4 color = pick(S::button_colors, colorIndex);
  const float o = static_cast<float>(opacity);
  for (auto& caption : buttonTextsGos)
    if (engine::GameObject* go = caption.get()) go->setActive(showText);
  for (auto& image : buttonImages) {
    ui::Image* img = image.get();
    if (!img) continue;
    img->setColor({color.r, color.g, color.b, std::clamp(o / 100.f, 0.f, 1.f)});
    // A stored frame outside the list leaves the image with the sprite it had; its colour has
    // already been set.
    if (frame >= 0 && static_cast<size_t>(frame) < buttonFrames.size()) {
      img->setSprite(buttonFrames[static_cast<size_t>(frame)]);
      img->setType(ui::ImageType::Sliced);
    }
  }
  // Captions reach full opacity at a quarter of the setting, so they stay readable on faint
  // buttons: at 20 the image has alpha 0.2 and the caption 0.8, and from 25 up the caption is
  // solid. The clamp holds stored values outside the range within 0 to 1.
  for (auto& text : buttonTexts)
    if (ui::Text* t = text.get()) t->setColor({color.r, color.g, color.b, std::clamp(o / 25.f, 0.f, 1.f)});
}

void SettingsUIController::UpdateVideo() {
  engine::GameContext& ctx = context();
  setText(fieldOfViewValue, std::to_string(UPlayerPrefs::GetInt(ctx, S::field_of_view_key)));
  setText(fieldOfViewAdsScalingValue, OnOff(UPlayerPrefs::GetBool(ctx, S::field_of_view_ads_scaling_key)));
  setText(texQualityValue, TextureQualityName(UPlayerPrefs::GetInt(ctx, S::tex_quality_key)));
  setText(targetFpsValue, std::to_string(UPlayerPrefs::GetInt(ctx, S::target_fps_key)));
  setText(anisotropicFilteringValue, OnOff(UPlayerPrefs::GetBool(ctx, S::anisotropic_filtering_key)));
  setText(resolutionValue, ResolutionText(ctx));
  setText(aaValue, AntiAliasingName(UPlayerPrefs::GetInt(ctx, S::aa_key)));
  setText(realtimeShadowsValue, ShadowsName(UPlayerPrefs::GetInt(ctx, S::realtime_shadows_key)));
}

void SettingsUIController::UpdateAudio() {
  engine::GameContext& ctx = context();
  setText(mutedValue, YesNo(UPlayerPrefs::GetBool(ctx, S::mute_key)));
  setText(masterVolumeValue, Decibels(UPlayerPrefs::GetInt(ctx, S::master_volume_key)));
  setText(musicVolumeValue, Decibels(UPlayerPrefs::GetInt(ctx, S::music_volume_key)));
  setText(effectsVolumeValue, Decibels(UPlayerPrefs::GetInt(ctx, S::effects_volume_key)));
}

void SettingsUIController::UpdateUI() {
  engine::GameContext& ctx = context();
  setText(fpsCounterValue, OnOff(UPlayerPrefs::GetBool(ctx, S::fps_counter_key)));
  setText(timeValue, OnOff(UPlayerPrefs::GetBool(ctx, S::local_time_key)));
  setText(playerIndicatorsValue, OnOff(UPlayerPrefs::GetBool(ctx, S::player_indicators_key)));
  // Goes through pick, so a stored index outside the name table reads as its first colour.
  setText(hudColorValue, HudColorName(UPlayerPrefs::GetInt(ctx, S::hud_color_key)));
  setText(ammoCountSizeValue, std::to_string(UPlayerPrefs::GetInt(ctx, S::ammo_count_size_key)) + " pts");
}

}  // namespace bh
