#pragma once
// The inside of the settings window: five tab pages (controls, buttons,
// video, audio, interface) that cross-fade, the tab markers, the help panel
// with each setting's help text, and the value labels, which always show the
// stored values (re-read on every onSaveSettings). On the buttons page it
// also tints the preview of the touch buttons as the HUD tints the real ones.
//
// It sits on the window's group object, so it is enabled each time the
// window opens, and starts again on the controls page then.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/sprite.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class CanvasGroup;
class Graphic;
class Image;
class Text;
}  // namespace bh::ui

namespace bh {

// What the settings screen reads of the touch-layout editor beside it: the
// stored width and height of the button its size controls change, none
// while no button has been touched.
class ButtonSizeSelection {
 public:
  virtual ~ButtonSizeSelection() = default;
  virtual std::optional<engine::Vec2> SelectedButtonSize() const = 0;
};

class SettingsUIController : public engine::Component {
 public:
  struct Shared {
    // Makes the frame pictures of the touch buttons ("button_frame" order)
    // for a client; they need the renderer, so the HUD's library installs
    // it. Unset or empty: the preview keeps plain rectangles.
    std::vector<ui::Sprite> (*buttonFrameSource)(engine::GameContext&) = nullptr;
  };
  static Shared& shared(engine::GameContext& context);

  // The touch-layout editor on the same object (none until one is there).
  engine::Ref<engine::Component> buttonController;

  // Tab markers: a text and a bar per tab.
  engine::Ref<ui::Graphic> controlsTextHighlight, controlsBarHighlight;
  engine::Ref<ui::Graphic> buttonsTextHighlight, buttonsBarHighlight;
  engine::Ref<ui::Graphic> videoTextHighlight, videoBarHighlight;
  engine::Ref<ui::Graphic> audioTextHighlight, audioBarHighlight;
  engine::Ref<ui::Graphic> uiTextHighlight, uiBarHighlight;
  engine::Ref<ui::Graphic> keysTextHighlight, keysBarHighlight;  // the key bindings page
  engine::Vec4 highlightColor{1, 1, 1, 1};
  engine::Vec4 nonHighlightColor{1, 1, 1, 0.35f};

  // The five pages and the one shown.
  engine::Ref<ui::CanvasGroup> controlsGroup, buttonsGroup, videoGroup, audioGroup, uiGroup;
  // The key and controller bindings (a sixth page of the desktop game; its
  // rows are ControlsPage's).
  engine::Ref<ui::CanvasGroup> keysGroup;
  engine::Ref<ui::CanvasGroup> currentGroup;
  bool busy = false;      // a page switch is running
  float fadeSpeed = 10;   // opacity per second

  // Value labels.
  engine::Ref<ui::Text> sensitivityValue, sensitivityAimingValue, joystickSizeValue, joystickDragLengthValue,
      joystickStaticValue, playerColorValue;
  engine::Ref<ui::Text> showButtonTextValue, buttonFrameTextValue, buttonColorValue, buttonOpacityValue,
      buttonWidthValue, buttonHeightValue;
  engine::Ref<ui::Text> fieldOfViewValue, fieldOfViewAdsScalingValue, texQualityValue, targetFpsValue,
      anisotropicFilteringValue, resolutionValue, aaValue, realtimeShadowsValue;
  engine::Ref<ui::Text> mutedValue, masterVolumeValue, musicVolumeValue, effectsVolumeValue;
  engine::Ref<ui::Text> fpsCounterValue, timeValue, playerIndicatorsValue, hudColorValue, ammoCountSizeValue;

  // The help panel and its labels (all show the same text).
  engine::Ref<engine::GameObject> info;
  std::vector<engine::Ref<ui::Text>> infoText;
  // Shows the game's name and version ("Bolthaven v1.0.0").
  engine::Ref<ui::Text> versionText;

  // The preview of the touch buttons on the buttons page.
  std::vector<engine::Ref<engine::GameObject>> buttonTextsGos;
  std::vector<engine::Ref<ui::Image>> buttonImages;
  std::vector<engine::Ref<ui::Text>> buttonTexts;
  std::vector<ui::Sprite> buttonFrames;  // by "button_frame"; from Shared when empty

  void onEnable() override;
  void onDisable() override;

  // Shows `newGroup` (one of the five pages) with its tab marked and its
  // help text; dropped while a switch runs.
  void SwitchSettingsGroup(ui::CanvasGroup* newGroup);
  // Every help label shows help text `i`, or nothing past the end.
  void ShowSettingsInfo(int i);

  // Refills every label: controls and buttons now, the rest 0.1 s later (a
  // resolution change has taken effect on the screen by then).
  void UpdateInterface();
  void UpdateControls();
  void UpdateButtons();
  void UpdateVideo();
  void UpdateAudio();
  void UpdateUI();

  // How the labels write values.
  static std::string OnOff(bool on);                  // ENABLED / DISABLED
  static std::string YesNo(bool on);                  // YES / NO
  static std::string ColorName(int index);            // WHITE .. MAGENTA, else YELLOW
  static std::string TextureQualityName(int value);   // LOW MEDIUM HIGH, else ULTRA
  static std::string AntiAliasingName(int value);     // DISABLED 2x 4x, else 8x
  static std::string ShadowsName(int value);          // DISABLED Low Medium High, else Ultra
  static std::string Decibels(int value);             // -12dB, +0dB, +20dB
  static std::string HudColorName(int index);
  // The size the game is drawn at now (the render resolution when a
  // renderer is there, else the screen).
  static std::string ResolutionText(engine::GameContext& context);

 private:
  engine::Routine switchPage(ui::CanvasGroup* newGroup);
  engine::Routine updateLater();
  void markTab(ui::Graphic* text, ui::Graphic* bar);
  void hidePage(ui::CanvasGroup* page);
  std::vector<ui::CanvasGroup*> pages() const;

  engine::Subscription settingsSub_;
};

}  // namespace bh
