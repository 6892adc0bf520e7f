/*
 * Builds the controls page from two tables, keeps its labels in step with the live bindings and
 * the stored settings, and runs the wait that captures a new binding. BeginRebind opens a wait,
 * onUpdate polls the input each frame until something ends it, and finishRebind closes it and
 * redraws. Refresh derives the labels from current state, so changes only need to call it or raise
 * the settings event. The capturing flag and the frame in which a wait ended live in the context,
 * where other code can ask about them without holding the page.
 */
#include "settings/controls_page.h"

#include <string>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/ui/ui_builder.h"
#include "settings/input_bindings.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_ui_action.h"

namespace bh {

namespace {

using L = SettingsList;
constexpr ui::Color kRowBg{1, 1, 1, 0.05f};
constexpr ui::Color kButtonBg{1, 1, 1, 0.12f};
constexpr ui::Color kWaitBg{1.0f, 0.78f, 0.2f, 0.45f};
constexpr ui::Color kConflict{1.0f, 0.35f, 0.3f, 1};
constexpr ui::Color kPlain{1, 1, 1, 1};

// One adjustable setting. `operation` is passed as text to the SettingsUIAction of both arrows,
// and `isBool` decides whether Refresh reads `key` as a bool or as an integer.
struct SettingRow {
  std::string_view label;
  std::string_view operation;
  std::string_view key;
  bool isBool;
};
// Each operation must start with a six-letter prefix such as "Change", because build() cuts six
// characters to name the row: "ChangeInvertLook" gives "InvertLook".
constexpr SettingRow kSettingRows[] = {
    {"MOUSE SENSITIVITY", "ChangeSensitivity", L::sensitivity_key, false},
    {"INVERT LOOK", "ChangeInvertLook", L::invert_look_key, true},
    {"FIELD OF VIEW", "ChangeFieldOfView", L::field_of_view_key, false},
    {"PAD SENSITIVITY", "ChangeControllerSensitivity", L::controller_sensitivity_key, false},
    {"PAD DEAD ZONE", "ChangeControllerDeadZone", L::controller_dead_zone_key, false},
    {"PAD CURVE", "ChangeControllerCurve", L::controller_curve_key, false},
};

// The result is dereferenced unchecked, so the button must have a Text among its children.
ui::Text& label(ui::Button& b) { return *b.getComponentInChildren<ui::Text>(); }

// The arrow gets no click listener here; it only carries the operation and the signed step in its
// SettingsUIAction.
void arrow(engine::GameObject& row, const char* name, glm::vec2 at, const char* text, std::string_view op, int step) {
  ui::Button& b = ui::createButton(row, name, ui::at(at, {40, 34}, ui::kLeft), text, kButtonBg, 24);
  auto& action = b.gameObject().addComponent<SettingsUIAction>();
  action.operation = std::string(op);
  action.step = step;
}

}  // namespace

ControlsPage::Shared& ControlsPage::shared(engine::GameContext& context) { return context.state<Shared>(); }
bool ControlsPage::Capturing(engine::GameContext& context) { return shared(context).capturing; }
bool ControlsPage::CaptureEndedThisFrame(engine::GameContext& context) {
  // Comparing for equality makes this true for one frame without anyone resetting it. The initial
  // value is the largest 64-bit number, so it does not match before a first wait has ended.
  return shared(context).captureEndedFrame == context.clock().frameCount;
}

void ControlsPage::onEnable() {
  if (!built_) build();
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { Refresh(); });
  // Changes made while the page was disabled were not heard, as the subscription ends in
  // onDisable, so the labels are refilled on every enable.
  Refresh();
}

void ControlsPage::onDisable() {
  settingsSub_.reset();
  // A disabled page gets no updates to end its wait, and the shared capturing flag would stay set.
  CancelRebind();
}

void ControlsPage::build() {
  built_ = true;
  engine::GameObject& page = gameObject();
  // Column heads.
  const float top = -150;
  ui::createText(page, "ActionHead", ui::at({40, top}, {230, 26}, ui::kTopLeft), "ACTION", 16,
                 ui::TextAnchor::MiddleLeft, {1, 1, 1, 0.6f});
  ui::createText(page, "KeyHead", ui::at({280, top}, {190, 26}, ui::kTopLeft), "KEYBOARD / MOUSE", 16,
                 ui::TextAnchor::MiddleCenter, {1, 1, 1, 0.6f});
  ui::createText(page, "PadHead", ui::at({480, top}, {150, 26}, ui::kTopLeft), "CONTROLLER", 16,
                 ui::TextAnchor::MiddleCenter, {1, 1, 1, 0.6f});

  // Rows hang down from the top edge, so y falls: -178, -209 and so on. The step of 31 leaves one
  // unit between rows 30 high.
  float y = top - 28;
  for (const ControlAction& a : controlActions()) {
    engine::GameObject& row = ui::createElement(page, std::string(a.action), ui::at({40, y}, {760, 30}, ui::kTopLeft));
    row.addComponent<ui::Image>().setColor(kRowBg);
    ui::createText(row, "Name", ui::at({10, 0}, {230, 30}, ui::kLeft), std::string(a.label), 18,
                   ui::TextAnchor::MiddleLeft);
    Row r;
    r.action = a.action;
    ui::Button& key = ui::createButton(row, "Key", ui::at({240, 0}, {190, 28}, ui::kLeft), "-", kButtonBg, 17);
    ui::Button& pad = ui::createButton(row, "Pad", ui::at({440, 0}, {150, 28}, ui::kLeft), "-", kButtonBg, 17);
    // The listeners keep this view, not a copy of the text, so the action table's strings must
    // outlive the page. They capture the action rather than `r`, which is a local copied into
    // rows_.
    const std::string_view action = a.action;
    key.onClick.addListener(*this, [this, action] { BeginRebind(action, false); });
    pad.onClick.addListener(*this, [this, action] { BeginRebind(action, true); });
    r.key = engine::makeRef(&key);
    r.pad = engine::makeRef(&pad);
    r.keyLabel = engine::makeRef(&label(key));
    r.padLabel = engine::makeRef(&label(pad));
    r.conflict = engine::makeRef(&ui::createText(row, "Conflict", ui::at({600, 0}, {160, 30}, ui::kLeft), "", 13,
                                                 ui::TextAnchor::MiddleLeft, kConflict));
    rows_.push_back(r);
    y -= 31;
  }

  // The second column starts level with the first action row, with 46 per step for rows 40 high.
  float sy = top - 28;
  for (const SettingRow& s : kSettingRows) {
    engine::GameObject& row =
        ui::createElement(page, std::string(s.operation).substr(6), ui::at({820, sy}, {340, 40}, ui::kTopLeft));
    row.addComponent<ui::Image>().setColor(kRowBg);
    ui::createText(row, "Name", ui::at({10, 0}, {170, 40}, ui::kLeft), std::string(s.label), 16,
                   ui::TextAnchor::MiddleLeft);
    arrow(row, "Left", {180, 0}, "<", s.operation, -1);
    ui::Text& value = ui::createText(row, "Value", ui::at({222, 0}, {70, 40}, ui::kLeft), "", 18,
                                     ui::TextAnchor::MiddleCenter);
    value.setFontStyle(ui::FontStyle::Bold);
    arrow(row, "Right", {294, 0}, ">", s.operation, 1);
    settings_.push_back({s.key, s.isBool, engine::makeRef(&value)});
    sy -= 46;
  }
  // Placed from where the loop left `sy`, so another setting row pushes it and the status text
  // down. Six rows end at -178 - 6 x 46 = -454, which puts the button at -460 and the status at
  // -516.
  ui::Button& reset = ui::createButton(page, "ResetControls", ui::at({820, sy - 6}, {340, 44}, ui::kTopLeft),
                                       "RESET CONTROLS", kButtonBg, 20);
  reset.onClick.addListener(*this, [this] {
    // Ends a running wait first, so the next key pressed is not bound on top of the defaults.
    CancelRebind();
    bindings::resetAll(context());
  });
  status_ = engine::makeRef(&ui::createText(page, "Status", ui::at({820, sy - 62}, {340, 120}, ui::kTopLeft),
                                            "", 16, ui::TextAnchor::UpperLeft, {1, 1, 1, 0.8f}));
}

void ControlsPage::Refresh() {
  if (!built_) return;
  engine::GameContext& ctx = context();
  const input::Bindings& live = input::inputState(ctx).bindings();
  for (const Row& r : rows_) {
    // Action and side must both match, so at most one button shows the prompt, and starting
    // another wait clears the previous one on the same redraw.
    const bool waitKey = waiting_ && waitAction_ == r.action && !waitPad_;
    const bool waitPad = waiting_ && waitAction_ == r.action && waitPad_;
    if (ui::Text* t = r.keyLabel.get()) t->setText(waitKey ? "PRESS A KEY" : bindings::sideLabel(live, r.action, false));
    if (ui::Text* t = r.padLabel.get()) t->setText(waitPad ? "PRESS A BUTTON" : bindings::sideLabel(live, r.action, true));
    if (ui::Button* b = r.key.get())
      if (auto* img = b->getComponent<ui::Image>()) img->setColor(waitKey ? kWaitBg : kButtonBg);
    if (ui::Button* b = r.pad.get())
      if (auto* img = b->getComponent<ui::Image>()) img->setColor(waitPad ? kWaitBg : kButtonBg);
    std::string clash;
    // Collects clashes from both sides into one text: two other actions A and B read "ALSO A, B".
    // The colours below ask for each side separately.
    for (std::string_view other : bindings::conflicts(live, r.action)) {
      const ControlAction* a = findControlAction(other);
      clash += (clash.empty() ? "ALSO " : ", ") + std::string(a ? a->label : other);
    }
    if (ui::Text* t = r.conflict.get()) t->setText(clash);
    // Red on the side that clashes.
    if (ui::Text* t = r.keyLabel.get()) t->setColor(bindings::conflicts(live, r.action, false).empty() ? kPlain : kConflict);
    if (ui::Text* t = r.padLabel.get()) t->setColor(bindings::conflicts(live, r.action, true).empty() ? kPlain : kConflict);
  }
  for (const Setting& s : settings_) {
    ui::Text* t = s.value.get();
    if (!t) continue;
    // The dead zone is stored as a whole percentage, so 15 shows as "15%"; the other numbers
    // appear as stored.
    if (s.isBool)
      t->setText(UPlayerPrefs::GetBool(ctx, s.key) ? "ON" : "OFF");
    else
      t->setText(std::to_string(UPlayerPrefs::GetInt(ctx, s.key)) +
                 (s.key == L::controller_dead_zone_key ? "%" : ""));
  }
  if (ui::Text* t = status_.get()) {
    if (waiting_) {
      const ControlAction* a = findControlAction(waitAction_);
      t->setText(std::string(waitPad_ ? "Press a controller button for " : "Press a key or mouse button for ") +
                 std::string(a ? a->label : waitAction_) + ".\nEscape cancels.");
    } else {
      t->setText("Click a binding, then press the new key or button.");
    }
  }
}

void ControlsPage::BeginRebind(std::string_view action, bool pad) {
  // An unknown action changes nothing, not even a wait already under way.
  if (!findControlAction(action)) return;
  waiting_ = true;
  // Takes the table's own view instead of the caller's, whose text may be gone before the wait
  // ends.
  waitAction_ = findControlAction(action)->action;
  waitPad_ = pad;
  waitStartFrame_ = clock().frameCount;
  waited_ = 0;
  shared(context()).capturing = true;
  Refresh();
}

void ControlsPage::CancelRebind() {
  // Without this test, disabling or resetting an idle page would mark the frame as one in which a
  // capture ended.
  if (!waiting_) return;
  finishRebind();
}

void ControlsPage::finishRebind() {
  // Cleared before Refresh, which would otherwise draw the prompt again.
  waiting_ = false;
  Shared& s = shared(context());
  s.capturing = false;
  s.captureEndedFrame = clock().frameCount;
  Refresh();
}

void ControlsPage::onUpdate() {
  if (!waiting_) return;
  // The press that started the wait (A on the pad, a key) is not the answer.
  if (clock().frameCount == waitStartFrame_) return;
  const input::InputState& in = input::inputState(context());
  // Tested ahead of the capture, so Escape cancels a wait for either side and is never bound from
  // here.
  if (in.keyDown(input::Key::Escape)) {
    CancelRebind();
    return;
  }
  // Unscaled time lets the wait run out even while the game's time is slowed or stopped.
  waited_ += clock().unscaledDeltaTime;
  if (std::optional<input::InputSource> source = in.sourceDown(waitPad_)) {
    const std::string_view action = waitAction_;
    waiting_ = false;  // rebind() announces the change; the labels refill then
    bindings::rebind(context(), action, *source);
    // Called directly because CancelRebind would return at once with waiting_ already false,
    // leaving the shared capturing flag set.
    finishRebind();
    return;
  }
  // Checked after the capture, so an input arriving in the very frame the time runs out is still
  // bound.
  if (waited_ > waitSeconds) CancelRebind();
}

}  // namespace bh
