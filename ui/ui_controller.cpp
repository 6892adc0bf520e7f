/*
 * Runs the in-game HUD: touch controls, the sliding options panel and scoreboard, the blood
 * overlay, points and perk icons. onStart finds the input bridge and the score table, makes the
 * sticks, binds the buttons and puts the panels in their hidden places. After that onUpdate polls
 * the input state each frame, while settings saves, finished upgrades, downed changes and the
 * settings menu arrive through subscriptions held from onEnable to onDisable. ShowHideOptions only
 * sets target positions and the shared open flag, and moveTowards does the sliding.
 */
#include "ui/ui_controller.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/global.h"
#include "core/list.h"
#include "core/menu_windows.h"
#include "core/scores_manager.h"
#include "core/touch_screen.h"
#include "core/uplayer_prefs.h"
#include "economy/world_ui_input_controller.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/input/input_state.h"
#include "platform/net/network.h"
#include "platform/ui/ui_builder.h"
#include "player/player_health.h"
#include "settings/button_layout.h"
#include "settings/inputs.h"
#include "settings/joystick_settings.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/ui_inputs.h"
#include "ui/hud_sprites.h"

namespace bh {

namespace {

using S = SettingsList;

// The touch buttons, in the order shoot, reload, aim, switch, melee (the
// order of their stored layouts, ButtonLayout): the field that holds each
// and what a finger going down (true) and up (false) on it does.
struct TouchButton {
  // A pointer to member lets one constant table serve any controller, and buttons() resolves it
  // against the instance.
  engine::Ref<ui::RectTransform> UIController::*rect;
  void (*press)(UIInputs& inputs, bool down);
};
// Shoot and melee pass on both the press and the release, because they last as long as the finger
// is down. The other three act once, on the press. A row's position is also its stored layout
// index, so reordering rows would swap the saved layouts.
const std::array<TouchButton, 5> kTouchButtons{{
    {&UIController::shootButton, [](UIInputs& in, bool down) { in.ChangeTriggerState(down); }},
    {&UIController::reloadButton, [](UIInputs& in, bool down) { if (down) in.TryReload(); }},
    {&UIController::aimButton, [](UIInputs& in, bool down) { if (down) in.TryAiming(); }},
    {&UIController::switchButton, [](UIInputs& in, bool down) { if (down) in.TrySwitchWeapon(); }},
    {&UIController::meleeButton, [](UIInputs& in, bool down) { in.ChangeMeleeState(down); }},
}};

// The sign is tested before the cast, since -1 as a size_t would be a huge number. The table needs
// at least one entry for the fallback.
template <class T, size_t N>
const T& pick(const std::array<T, N>& table, std::int32_t index) {
  // A stored index outside the table (a damaged store) takes the first entry.
  return table[index >= 0 && static_cast<size_t>(index) < N ? static_cast<size_t>(index) : 0];
}

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->setActive(on);
}

template <class G>
void setColor(const engine::Ref<G>& graphic, ui::Color c) {
  if (G* g = graphic.get()) g->setColor(c);
}

void setText(ui::Text* text, const std::string& value) {
  if (text && text->text() != value) text->setText(value);
}

// A click handler on `object`: its Button (added when there is none).
ui::Button* clickable(engine::GameObject* object) {
  if (!object) return nullptr;
  auto* button = object->getComponent<ui::Button>();
  if (!button) button = &object->addComponent<ui::Button>();
  return button;
}

}  // namespace

UIController::Shared& UIController::shared(engine::GameContext& context) { return context.state<Shared>(); }

bool UIController::OptionsEnabled(engine::GameContext& context) {
  return MenuWindows::shared(context).optionsPanelOpen;
}

float UIController::ScreenBloodAlpha(float health, float maxHealth) {
  if (maxHealth <= 0.f) return 0.f;  // no local player yet
  // 75 of 100 health gives 0.25, and health above the maximum is clamped to 0.
  return std::clamp(1.f - health / maxHealth, 0.f, 1.f);
}

std::array<ui::RectTransform*, 5> UIController::buttons() const {
  std::array<ui::RectTransform*, 5> rects{};
  // A field that is not set gives a null entry, which the callers test for.
  for (size_t i = 0; i < kTouchButtons.size(); ++i) rects[i] = (this->*kTouchButtons[i].rect).get();
  return rects;
}

void UIController::onCreate() {
  // A canvas already assigned is kept, and otherwise the one on this object is taken.
  if (!playerUI) playerUI = engine::makeRef(getComponent<ui::Canvas>());
  // The HUD's buttons take pointers; everything else on it is deaf, so
  // world buttons behind it still get every press.
  if (ui::Canvas* canvas = playerUI.get(); canvas && !canvas->getComponent<ui::GraphicRaycaster>())
    canvas->gameObject().addComponent<ui::GraphicRaycaster>();
}

void UIController::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySettings(); });
  upgradeSub_ = WorldUIInputController::shared(context()).onUpgradeFinished.subscribe(
      [this](const std::string& sku) { AddPerkIcon(sku); });
  downedSub_ = PlayerHealth::shared(context()).onDownedStateChanged.subscribe([this](bool d) { ClearPerks(d); });
  settingsMenuSub_ = MenuWindows::shared(context()).onEnableSettingsMenu.subscribe(
      [this](bool open) { ChangePlayerUIVisibility(open); });
  // On the first enabling onStart has not run yet and applies the settings itself. A later
  // enabling applies them here, to catch saves made while this was disabled.
  if (started_) ApplySettings();
}

void UIController::onDisable() {
  settingsSub_.reset();
  upgradeSub_.reset();
  downedSub_.reset();
  settingsMenuSub_.reset();
}

void UIController::onDestroy() {
  // A HUD that goes with its player (bled out) leaves the pointer free, as
  // its touch-input bridge does; nothing of its panel stays open.
  unlockedPointer_ = false;
  MenuWindows::shared(context()).optionsPanelOpen = false;
}

void UIController::onStart() {
  started_ = true;
  // The bridge on this object comes first, then one found in the scene. It can still be null, so
  // the handlers test it on each press.
  inputs_ = getComponent<UIInputs>();
  if (!inputs_) inputs_ = context().scenes().findObjectOfType<UIInputs>();
  // Must come before updateTouchControls at the end, which hands the stick and pad to the input
  // bridge.
  if (createSticks) makeSticks();
  bindButtons();

  MenuWindows::shared(context()).optionsPanelOpen = false;
  for (auto& slot : perkIconPlaces)
    if (ui::Image* image = slot.get()) image->gameObject().setActive(false);
  // The count doubles as the index of the next free slot, so it goes back to 0 together with
  // hiding the slots.
  currentPerksAmount = 0;
  ApplySettings();
  optionsCurrentPos = optionsHiddenPos;
  scoreboardCurrentPos = scoreboardHiddenPos;
  // The panels are put straight into their hidden places and switched off, so nothing slides
  // across the screen at the start.
  for (auto [rect, pos] : {std::pair{optionsMenu.get(), optionsHiddenPos}, {scoreboard.get(), scoreboardHiddenPos}})
    if (rect) {
      rect->setAnchoredPosition(pos);
      rect->gameObject().setActive(false);
    }

  if (engine::GameObject* controller = context().scenes().findWithTag("Controller"))
    if (auto* table = controller->getComponent<ScoresManager>()) sm = engine::makeRef(table);
  // Without a score table the HUD still runs, and RebuildScoreboard leaves the rows hidden.
  if (!sm) log().warning("UIController could not find scoresmanager");
  RebuildScoreboard();
  // The direct call above fills the board at once, and the timer only keeps it up to date.
  invokeRepeating([this] { RebuildScoreboard(); }, leaderboardUpdateTime, leaderboardUpdateTime);
  updateTouchControls();
}

void UIController::makeSticks() {
  engine::GameObject* group = sticks ? sticks.get() : touchControls.get();
  // A stick that exists already means the pair was made, so a repeated call adds nothing.
  if (!group || stick_) return;
  // The look pad takes the right half of the screen, under the buttons
  // (`sticks` comes before them, so they are hit first); the stick the left.
  ui::TouchJoystick& pad = ui::createJoystick(*group, "LookPad", ui::region({0.5f, 0.f}, {1.f, 1.f}),
                                              ui::TouchJoystick::Kind::LookPad);
  // The stick's area ends at 0.45 of the width and the pad's starts at 0.5, so the strip between
  // them belongs to neither.
  ui::TouchJoystick& stick = ui::createJoystick(*group, "MovementStick", ui::region({0.f, 0.f}, {0.45f, 0.8f}));
  // The player's stick settings (size, drag length, fixed or floating).
  stick.gameObject().addComponent<JoystickSettings>().joystick = engine::makeRef(&stick);
  pad_ = engine::makeRef(&pad);
  stick_ = engine::makeRef(&stick);
}

void UIController::bindButtons() {
  const auto rects = buttons();
  // The loop index ties each rectangle to its row in kTouchButtons.
  for (size_t i = 0; i < rects.size(); ++i) bindTouchButton(rects[i], static_cast<int>(i));
  if (ui::Button* b = clickable(optionsButton.get())) b->onClick.addListener(*this, [this] { ShowHideOptions(true); });
  if (ui::Button* b = clickable(chatButton.get())) b->onClick.addListener(*this, [this] { OpenChat(); });
  if (ui::Button* b = clickable(resumeButton.get())) b->onClick.addListener(*this, [this] { ShowHideOptions(false); });
  if (ui::Button* b = clickable(settingsButton.get())) b->onClick.addListener(*this, [this] { OpenSettings(); });
  if (ui::Button* b = clickable(leaveButton.get()))
    b->onClick.addListener(*this, [this] {
      if (inputs_) inputs_->LeaveGame();
    });
}

void UIController::bindTouchButton(ui::RectTransform* button, int index) {
  if (!button) return;
  auto& trigger = button->gameObject().addComponent<ui::EventTrigger>();
  // Captures by value, because both listeners keep their own copy after this method returns. The
  // bridge is looked at when the press comes, not when the button is bound.
  auto down = [this, index](bool pressed) {
    if (inputs_) kTouchButtons[static_cast<size_t>(index)].press(*inputs_, pressed);
  };
  trigger.on(ui::PointerEventType::Down).addListener(*this, [down](ui::PointerEventData&) { down(true); });
  trigger.on(ui::PointerEventType::Up).addListener(*this, [down](ui::PointerEventData&) { down(false); });
}

void UIController::ApplySettings() {
  engine::GameContext& ctx = context();
  // The frames are pictures: they come with the renderer, which may come later.
  if (buttonFrames.empty()) buttonFrames = buttonFrameSprites(ctx);
  const auto rects = buttons();
  for (size_t i = 0; i < rects.size(); ++i) {
    ui::RectTransform* rect = rects[i];
    if (!rect) continue;
    // A null rectangle is skipped without shifting the others, since the layout is read by table
    // index.
    const ButtonLayout::Rect stored = ButtonLayout::read(ctx, static_cast<int>(i));
    rect->setAnchoredPosition(stored.position);
    rect->setSizeDelta(stored.size);
  }

  const bool showText = UPlayerPrefs::GetBool(ctx, S::show_button_text_key);
  const engine::Vec4 color = pick(S::button_colors, UPlayerPrefs::GetInt(ctx, S::button_color_key));
  // A percentage with two scales: the images use it over 100 and the labels over 25, so a stored
  // 20 gives alpha 0.2 for the image and 0.8 for its text. Labels are fully opaque from 25 up,
  // which keeps them readable on faint buttons.
  const float opacity = static_cast<float>(UPlayerPrefs::GetInt(ctx, S::button_opacity_key));
  const std::int32_t frame = UPlayerPrefs::GetInt(ctx, S::button_frame_key);
  for (auto& label : buttonTextsObs) setActive(label, showText);
  for (auto& image : buttonImages) {
    ui::Image* img = image.get();
    if (!img) continue;
    img->setColor({color.r, color.g, color.b, std::clamp(opacity / 100.f, 0.f, 1.f)});
    // An index outside the loaded frames, or an empty list, leaves the image's sprite and type as
    // they are.
    if (frame >= 0 && static_cast<size_t>(frame) < buttonFrames.size()) {
      img->setSprite(buttonFrames[static_cast<size_t>(frame)]);
      img->setType(ui::ImageType::Sliced);
    }
  }
  for (auto& text : buttonTexts) setColor(text, {color.r, color.g, color.b, std::clamp(opacity / 25.f, 0.f, 1.f)});

  const engine::Vec4 hud = pick(List::hudColors, UPlayerPrefs::GetInt(ctx, S::hud_color_key));
  setColor(timeText, hud);
  setColor(performanceText, hud);
  setColor(scoreText, hud);
}

void UIController::onUpdate() {
  engine::GameContext& ctx = context();
  const Inputs::Shared& in = Inputs::shared(ctx);
  if (ui::Image* blood = screenBlood.get()) {
    // The renderer may come after this HUD (a headless client that starts drawing).
    if (!blood->sprite()) blood->setSprite(screenBloodSprite(ctx));
    // Until a local player has set a maximum health this is 0, so the overlay is invisible.
    const float alpha = ScreenBloodAlpha(in.localPlayerHealth, in.localPlayerMaxHealth);
    // White over the blood picture; without one a plain red sheet, kept
    // see-through so the downed player still sees.
    blood->setColor(blood->sprite() ? ui::Color{1.f, 1.f, 1.f, alpha} : ui::Color{0.7f, 0.02f, 0.02f, alpha * 0.55f});
  }
  setText(pointText.get(), std::to_string(in.localPlayerPoints));

  moveTowards(optionsMenu.get(), optionsCurrentPos, optionsHiddenPos, optionsMenuSpeed);
  moveTowards(scoreboard.get(), scoreboardCurrentPos, scoreboardHiddenPos, scoreboardSpeed);

  const MenuWindows::Shared& windows = MenuWindows::shared(ctx);
  // While the settings menu or the chat is open, Escape does not toggle the options panel as well.
  if (!windows.settingsMenuOpen && !windows.chatOpen && input::inputState(ctx).keyDown(input::Key::Escape))
    ShowHideOptions(!windows.optionsPanelOpen);

  updateTouchControls();
  // ApplySettings runs again once the frame pictures exist. It fills buttonFrames, so the
  // condition turns false and this happens once.
  if (buttonFrames.empty() && !buttonImages.empty() && !buttonFrameSprites(ctx).empty()) ApplySettings();
}

void UIController::moveTowards(ui::RectTransform* rect, engine::Vec2 target, engine::Vec2 hidden, float speed) {
  if (!rect) return;
  const engine::Vec2 p = rect->anchoredPosition();
  // A panel at rest costs nothing more than this comparison.
  if (p == target) return;
  // Each frame covers a share of the distance left: at speed 10 and a 0.02 s frame that is 0.2, so
  // a panel 100 units away moves 20, then 16, slowing as it nears. The clamp to 1 stops a long
  // frame from overshooting, and the snap below ends an approach that would otherwise drag on.
  const float t = std::clamp(clock().deltaTime * speed, 0.f, 1.f);
  engine::Vec2 next = p + (target - p) * t;
  // Arrived (within half a unit): a panel put away off screen is switched
  // off, so its texts are not laid out and drawn every frame for nothing.
  if (glm::length(target - next) < 0.5f) {
    next = target;
    if (target == hidden) rect->gameObject().setActive(false);
  }
  rect->setAnchoredPosition(next);
}

void UIController::updateTouchControls() {
  Shared& s = shared(context());
  // Once true the flag is not asked for again here, so touch controls can appear during play when
  // a touch screen becomes known.
  if (!s.touchScreen) s.touchScreen = TouchScreen::Known(context());
  if (s.touchScreen == touchShown_ && started_) return;
  touchShown_ = s.touchScreen;
  setActive(touchControls, touchShown_);
  // The touch controls feed the input state only while they are shown:
  // hidden sticks would hold the axes at zero against keys, mouse or bots.
  if (inputs_) {
    // An empty reference detaches the stick from the bridge, and the pad below is treated the same
    // way.
    inputs_->joystick = touchShown_ ? stick_ : engine::Ref<ui::TouchJoystick>{};
    inputs_->touchpad = touchShown_ ? pad_ : engine::Ref<ui::TouchJoystick>{};
  }
}

void UIController::ShowHideOptions(bool show) {
  engine::GameContext& ctx = context();
  // The clock gives way to the open panel and comes back only when its setting is on.
  setActive(time_, !show && UPlayerPrefs::GetBool(ctx, S::local_time_key));
  // Reopening within 0.2 s of a close would otherwise let the pending call bring the HUD groups
  // back over the panel.
  cancelInvoke(showGroupsCall_);
  if (show) {
    showOptionsGroups(false);
    // moveTowards switched the panels off once they were hidden, so they must be active again
    // before they slide in.
    for (ui::RectTransform* rect : {optionsMenu.get(), scoreboard.get()})
      if (rect) rect->gameObject().setActive(true);
    optionsCurrentPos = optionsVisiblePos;
    scoreboardCurrentPos = scoreboardVisiblePos;
    RebuildScoreboard();
    // The panel is used with the pointer.
    if (Global::MouseLocked(ctx)) {
      // unlockedPointer_ records that this panel freed the pointer. Closing locks it again only in
      // that case, so a pointer that was free before the panel opened stays free.
      Global::SetMouseLocked(ctx, false);
      unlockedPointer_ = true;
    }
  } else {
    optionsCurrentPos = optionsHiddenPos;
    scoreboardCurrentPos = scoreboardHiddenPos;
    // The groups return a little after the panel starts to leave, and the handle is kept so that
    // the next call can cancel this.
    showGroupsCall_ = invoke([this] { showOptionsGroups(true); }, 0.2f);
    if (unlockedPointer_) Global::SetMouseLocked(ctx, true);
    unlockedPointer_ = false;
  }
  // Changes at once, without waiting for the slide, so the next Escape and the readers of
  // OptionsEnabled see the new state while the panel is still moving.
  MenuWindows::shared(ctx).optionsPanelOpen = show;
}

void UIController::showOptionsGroups(bool show) {
  setActive(optionsButton, show);
  setActive(chatButton, show);
  // The frame-rate group comes back only when its setting is on.
  setActive(performance, show && UPlayerPrefs::GetBool(context(), S::fps_counter_key));
  setActive(score, show);
}

void UIController::OpenSettings() { MenuWindows::RequestSettings(context()); }

void UIController::OpenChat() { MenuWindows::RequestChat(context()); }

void UIController::ChangePlayerUIVisibility(bool enable) {
  // The argument says whether the settings menu is open, so the canvas gets the opposite. Only the
  // canvas is disabled, not the object it sits on.
  if (ui::Canvas* canvas = playerUI.get()) canvas->setEnabled(!enable);
}

void UIController::RebuildScoreboard() {
  // All rows go off first, so that when players leave no old row stays at the bottom.
  for (auto& row : leadBg) setActive(row, false);
  ScoresManager* table = sm.get();
  if (!table) return;
  const auto& players = table->GetPlayers();
  const net::Network& network = net::Network::of(context());
  // Players beyond the rows the HUD has are not listed.
  const size_t rows = std::min(players.size(), leadBg.size());
  // The text lists may be shorter than the row list. A missing text gives null, which setText
  // ignores.
  auto at = [](const std::vector<engine::Ref<ui::Text>>& texts, size_t i) {
    return i < texts.size() ? texts[i].get() : nullptr;
  };
  // The value lists are read at the player's own index, so they must keep the order of GetPlayers.
  // A missing entry reads as 0.
  auto value = [](const std::vector<std::int32_t>& list, size_t i) {
    return std::to_string(i < list.size() ? list[i] : 0);
  };
  for (size_t i = 0; i < rows; ++i) {
    setActive(leadBg[i], true);
    // A player the network has no state for is listed by number, such as "Player 3".
    const net::PlayerState* player = network.player(players[i]);
    setText(at(leadPlayers, i), player ? player->nickname : "Player " + std::to_string(players[i]));
    setText(at(leadScores, i), value(table->GetPoints(), i));
    setText(at(leadKills, i), value(table->GetKills(), i));
    setText(at(leadRevives, i), value(table->GetRevives(), i));
  }
}

void UIController::AddPerkIcon(const std::string& _sku) {
  if (_sku.find("PERK") == std::string::npos) return;
  // The health icon is the fallback for a perk whose sku matches none of the parts below.
  const ui::Image* icon = healthIcon.get();
  for (const auto& [part, image] : {std::pair{"HEALTH", &healthIcon}, {"FALL", &fallIcon}, {"CARRY", &carryIcon},
                                    {"SPEED", &speedIcon}, {"HANDS", &handsIcon}})
    if (_sku.find(part) != std::string::npos) {
      icon = image->get();
      break;
    }
  // A perk beyond the slots gets no icon.
  if (currentPerksAmount < 0 || static_cast<size_t>(currentPerksAmount) >= perkIconPlaces.size()) return;
  if (ui::Image* slot = perkIconPlaces[static_cast<size_t>(currentPerksAmount)].get()) {
    showPerkIcon(*slot, icon);
    slot->gameObject().setActive(true);
  }
  // Counted even when the slot's reference is empty, so the next perk goes on to the following
  // slot.
  ++currentPerksAmount;
}

void UIController::showPerkIcon(ui::Image& slot, const ui::Image* icon) {
  ui::Text* label = slot.gameObject().getComponentInChildren<ui::Text>(true);
  // A null icon wipes the slot, which is how ClearPerks uses this method.
  if (!icon) {
    slot.setSprite(std::nullopt);
    if (label) label->setText("");
    return;
  }
  // The slot takes its own copy of the sprite, and an icon without one leaves the slot without a
  // picture too.
  slot.setSprite(icon->sprite() ? std::optional<ui::Sprite>(*icon->sprite()) : std::nullopt);
  slot.setColor(icon->color());
  if (!label) return;
  const ui::Text* iconLabel = icon->gameObject().getComponentInChildren<ui::Text>(true);
  label->setText(iconLabel ? iconLabel->text() : "");
  if (iconLabel) label->setColor(iconLabel->color());
}

void UIController::ClearPerks(bool _downed) {
  // Only going down clears the row; the event that reports the end of the downed state changes
  // nothing.
  if (!_downed) return;
  for (auto& place : perkIconPlaces)
    if (ui::Image* slot = place.get()) {
      showPerkIcon(*slot, nullptr);
      slot->gameObject().setActive(false);
    }
  // Without this the next perk would land after the emptied slots, or get no icon once the count
  // had reached their number.
  currentPerksAmount = 0;
}

}  // namespace bh
