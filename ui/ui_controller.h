#pragma once
// The local player's in-match screen, on the "LocalUI" object: the points
// counter, the red screen overlay that grows as health drops, the perk icons
// in their slots, the five touch buttons laid out as the player stored them,
// the clock, frame-rate and score groups, the sliding options panel with the
// scoreboard. It reads what other components publish (Inputs, the stored
// settings, the scoreboard table) and never sends anything.
//
// - Each frame: overlay alpha = 1 - health / maximum health (none before the
//   player exists), the points as a decimal number, both panels eased
//   towards their targets by clamp01(dt x speed), and Escape toggles the
//   options panel unless the settings menu or the chat is open.
// - The options panel frees the pointer while it is open (it is clicked
//   with the mouse) and locks it again on closing if it was locked before.
// - Perk icons: an id containing "PERK" takes the next slot with the icon of
//   the first of "HEALTH", "FALL", "CARRY", "SPEED", "HANDS" it contains
//   (health otherwise); going down empties every slot.
// - Touch buttons: placed and sized from the ten stored layout keys, tinted
//   with the button colour at alpha opacity / 100 (labels at opacity / 25,
//   so fully opaque from 25 on), framed by the chosen frame. The touch
//   controls (`touchControls`) show only on a touch screen: when the client
//   says it has one (Shared::touchScreen) or once a finger touches it.
// - The scoreboard is rebuilt every `leaderboardUpdateTime` seconds from the
//   ScoresManager on the "Controller" object, one row per listed player.
#include <array>
#include <cstdint>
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
class Canvas;
class Image;
class RectTransform;
class Text;
class TouchJoystick;
}  // namespace bh::ui

namespace bh {

class ScoresManager;
class UIInputs;

class UIController : public engine::Component {
 public:
  struct Shared {
    // The device has a touch screen, so the touch controls show.
    bool touchScreen = false;
  };
  static Shared& shared(engine::GameContext& context);
  // The options panel is open; kept with the shared windows' flags.
  static bool OptionsEnabled(engine::GameContext& context);

  engine::Ref<ui::Image> screenBlood;
  engine::Ref<ui::Text> pointText;
  engine::Ref<ui::Image> healthIcon, fallIcon, carryIcon, speedIcon, handsIcon;
  // The slots, in the order perks fill them.
  std::vector<engine::Ref<ui::Image>> perkIconPlaces;
  std::int32_t currentPerksAmount = 0;

  engine::Ref<ui::RectTransform> shootButton, reloadButton, aimButton, switchButton, meleeButton;
  // Per button, index-aligned in the order shoot, reload, aim, switch, melee.
  std::vector<engine::Ref<engine::GameObject>> buttonTextsObs;
  std::vector<engine::Ref<ui::Image>> buttonImages;
  std::vector<engine::Ref<ui::Text>> buttonTexts;
  // The frames by "button_frame"; drawn when first active (with a renderer).
  std::vector<ui::Sprite> buttonFrames;
  // The group of the touch controls (buttons, stick, look pad).
  engine::Ref<engine::GameObject> touchControls;
  // The movement stick and the look pad are made under `sticks` (placed
  // before the buttons, so the buttons are hit first), else under `touchControls`.
  engine::Ref<engine::GameObject> sticks;
  bool createSticks = true;

  engine::Ref<ui::Canvas> playerUI;
  engine::Ref<engine::GameObject> time_, performance, score;
  engine::Ref<ui::Text> timeText, performanceText, scoreText;
  engine::Ref<engine::GameObject> optionsButton, chatButton;
  // The options panel's own buttons.
  engine::Ref<engine::GameObject> settingsButton, leaveButton, resumeButton;

  engine::Ref<ui::RectTransform> optionsMenu;
  engine::Vec2 optionsHiddenPos{520.f, 0.f};
  engine::Vec2 optionsVisiblePos{0.f, 0.f};
  engine::Vec2 optionsCurrentPos{520.f, 0.f};
  float optionsMenuSpeed = 15.f;
  engine::Ref<ui::RectTransform> scoreboard;
  engine::Vec2 scoreboardHiddenPos{0.f, 280.f};
  engine::Vec2 scoreboardVisiblePos{0.f, 0.f};
  engine::Vec2 scoreboardCurrentPos{0.f, 280.f};
  float scoreboardSpeed = 5.f;

  engine::Ref<ScoresManager> sm;
  float leaderboardUpdateTime = 0.5f;
  std::vector<engine::Ref<engine::GameObject>> leadBg;
  std::vector<engine::Ref<ui::Text>> leadPlayers, leadScores, leadKills, leadRevives;

  void ApplySettings();
  void AddPerkIcon(const std::string& _sku);
  void ClearPerks(bool _downed);
  // The settings menu opened (true) or closed: the HUD canvas hides while it is open.
  void ChangePlayerUIVisibility(bool enable);
  void ShowHideOptions(bool show);
  void OpenSettings();
  void OpenChat();
  // Rebuilds the scoreboard rows from the table.
  void RebuildScoreboard();

  // The overlay's alpha for `health` of `maxHealth` (0 without a maximum).
  static float ScreenBloodAlpha(float health, float maxHealth);
  // Whether the touch controls are shown now.
  bool touchControlsShown() const { return touchShown_; }
  ui::TouchJoystick* movementStick() const { return stick_.get(); }
  ui::TouchJoystick* lookPad() const { return pad_.get(); }

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  std::array<ui::RectTransform*, 5> buttons() const;
  void bindButtons();
  void bindTouchButton(ui::RectTransform* button, int index);
  void makeSticks();
  void updateTouchControls();
  void showPerkIcon(ui::Image& slot, const ui::Image* icon);
  void showOptionsGroups(bool show);
  void moveTowards(ui::RectTransform* rect, engine::Vec2 target, engine::Vec2 hidden, float speed);

  UIInputs* inputs_ = nullptr;
  engine::Ref<ui::TouchJoystick> stick_, pad_;
  bool touchShown_ = false;
  bool started_ = false;
  bool unlockedPointer_ = false;  // the panel freed a pointer the game had locked
  engine::CallHandle showGroupsCall_{};
  engine::Subscription settingsSub_, upgradeSub_, downedSub_, settingsMenuSub_;
};

}  // namespace bh
