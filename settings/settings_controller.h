#pragma once
// The only way the game changes a player setting. Every change operation
// takes a step `i`: 0 puts the setting back to its catalogue default, any
// other value steps a number by `i` (wrapping to the far end of its range
// when it overshoots) or toggles a bool. Then it writes a line to the
// settings log (for most settings) and raises the class-wide onSaveSettings,
// on which every consumer re-reads the store.
//
// When first active the controller runs the first-run initialisation: the
// first start of an installation stores every default, the native screen
// size (in the plain preferences store) and the player colour 5.
#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class ButtonLayoutEditor;

class SettingsController : public engine::Component {
 public:
  struct Shared {
    engine::Event<> onSaveSettings;
  };
  static Shared& shared(engine::GameContext& context);

  // First-run flags (encrypted store) and the native screen size (plain store).
  static constexpr std::string_view not_first_time_key = "not_first_time";
  static constexpr std::string_view not_first_time_two_key = "not_first_time_two";
  // The third pass writes the desktop controls' settings.
  static constexpr std::string_view not_first_time_three_key = "not_first_time_three";
  static constexpr std::string_view screen_width_original_key = "screen_width_original";
  static constexpr std::string_view screen_height_original_key = "screen_height_original";
  // Written by the first run; the catalogue has no default for the player colour.
  static constexpr std::int32_t first_run_player_color = 5;

  // The touch-layout editor on the same object, found when first active (none
  // when the object has no component implementing ButtonLayoutEditor).
  engine::Ref<engine::Component> buttonSettings;
  ButtonLayoutEditor* buttonLayoutEditor() const;

  void onStart() override;

  // Stepped numbers.
  void ChangeSensitivity(int i);
  void ChangeSensitivityAiming(int i);
  void ChangeJoystickSize(int i);
  void ChangeJoystickDragLength(int i);
  void ChangeFieldOfView(int i);
  void ChangeTextureQuality(int i);
  void ChangeTargetFps(int i);
  void ChangeResolution(int i);
  void ChangeAA(int i);
  void ChangeRealtimeShadows(int i);
  void ChangeHUDColor(int i);
  void ChangeAmmoCountSize(int i);
  void ChangeMasterVolume(int i);
  void ChangeMusicVolume(int i);
  void ChangeEffectsVolume(int i);
  // Toggled bools.
  void ChangeStaticJoystick(int i);
  void ChangeFieldOfViewScaling(int i);
  void ChangeAnisotropicFiltering(int i);
  void ChangeFpsCounter(int i);
  void ChangeLocalTime(int i);
  void ChangePlayerIndicators(int i);
  void ChangeMute(int i);
  void ChangeInvertLook(int i);
  void ChangeControllerSensitivity(int i);
  void ChangeControllerDeadZone(int i);  // steps of 5 percent per step of i
  void ChangeControllerCurve(int i);

  // Steps the player colour by `towards`, wrapping modulo the colour table.
  void ChangePlayerColor(int towards);
  // Stores `id` as the player colour and raises the event.
  void SetPlayerColor(int id);

  // Raises onSaveSettings (when anyone listens).
  void SaveNewSettings();

  // Pass-throughs to UPlayerPrefs.
  std::int32_t GetInt(std::string_view key) const;
  void SetInt(std::string_view key, std::int32_t value);
  bool GetBool(std::string_view key) const;
  void SetBool(std::string_view key, bool value);
  float GetFloat(std::string_view key) const;
  void SetFloat(std::string_view key, float value);

  // value + step, or the far end of [min, max] when that overshoots: above
  // max gives min, below min gives max. Exact for any int32 inputs.
  static std::int32_t WrapStep(std::int32_t value, std::int64_t step, std::int32_t min, std::int32_t max);
  // ((current + towards) mod count + count) mod count.
  static std::int32_t WrapIndex(std::int32_t current, std::int64_t towards, std::int32_t count);
  // Stores the default position and size of all five touch buttons.
  static void StoreDefaultButtonLayout(engine::GameContext& context);

 private:
  void runFirstRunInitialisation();
  void rememberNativeScreenSize();
  void resetButtonLayout();
  void stepInt(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t defaultValue, int i,
               std::string_view logName, std::string_view resetLog = {});
  void toggleBool(std::string_view key, bool defaultValue, int i, std::string_view logName);
};

}  // namespace bh
