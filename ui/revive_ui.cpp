/*
 * Picks one revive state per frame from the local player's and the team-mates' revive data and
 * draws it in a single panel. onLateUpdate tests the cases by priority: the local player down, a
 * revive in progress, a downed team-mate in reach, and otherwise hidden. Each case ends in show,
 * which sets the panel, texts, bar and touch button together. The touch button feeds the shared
 * revive input through holdButton.
 */
#include "ui/revive_ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/game_controller.h"
#include "platform/engine/context.h"
#include "platform/input/bindings.h"
#include "platform/input/context_input.h"
#include "platform/input/keys.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_behaviour.h"
#include "player/players_setup.h"
#include "player/revive_controller.h"
#include "player/revive_input.h"
#include "settings/input_bindings.h"
#include "settings/inputs.h"
#include "ui/indicator_component.h"
#include "ui/indicators.h"
#include "ui/ui_controller.h"

namespace bh {

namespace {

// show runs every frame, so the text is compared first and written only on a change.
void setText(const engine::Ref<ui::Text>& ref, const std::string& value) {
  if (ui::Text* t = ref.get(); t && t->text() != value) t->setText(value);
}

void setActive(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

std::string ReviveUI::Title(State state, const std::string& key) {
  switch (state) {
    case State::BleedingOut: return "YOU ARE DOWN";
    case State::BeingRevived: return "BEING REVIVED";
    case State::CanRevive: return key.empty() ? "HOLD TO REVIVE" : "HOLD " + key + " TO REVIVE";
    case State::Reviving: return "REVIVING";
    default: return "";
  }
}

std::string ReviveUI::reviveKey() {
  // The key, or the pad button when the player plays with a controller.
  const std::string key = bindings::promptLabel(context(), ReviveInput::kReviveAction);
  // The fallback must not be empty, because Title takes an empty key as the touch wording.
  return key.empty() ? "F" : key;
}

void ReviveUI::onStart() {
  engine::GameObject* button = reviveButton.get();
  if (!button) return;
  auto& trigger = button->addComponent<ui::EventTrigger>();
  trigger.on(ui::PointerEventType::Down).addListener(*this, [this](ui::PointerEventData&) { holdButton(true); });
  trigger.on(ui::PointerEventType::Up).addListener(*this, [this](ui::PointerEventData&) { holdButton(false); });
}

// The button may go away under a finger, so the hold is released here and does not wait for an Up
// event.
void ReviveUI::onDisable() { holdButton(false); }

void ReviveUI::holdButton(bool held) {
  // show calls this with false on each frame without a button. Writing only on a change keeps
  // those calls from clearing a reviveHeld that this button did not set.
  if (held == buttonHeld_) return;
  buttonHeld_ = held;
  ReviveInput::shared(context()).reviveHeld = held;
}

void ReviveUI::onLateUpdate() {
  engine::GameContext& ctx = context();
  const engine::GameObject* player = PlayersSetup::shared(ctx).localPlayer.get();
  const ReviveController* own = player ? player->getComponent<ReviveController>() : nullptr;
  // Tested before anything else, so a downed player sees their own state even with a downed
  // team-mate in reach.
  if (own && own->bleedingOut) {
    if (own->gettingRevived) {
      show(State::BeingRevived, own->reviveProgress, reviveColor, "");
    } else {
      // The remaining progress divided by the speed: at progress 40 and speed 2 that is 60 / 2 =
      // 30 s. The floor of 0.001 prevents a division by zero, and the ceil below shows 1 s until
      // the time is really up.
      const float left = std::max(0.f, (100.f - own->bleedoutProgress) / std::max(own->bleedoutSpeed, 0.001f));
      show(State::BleedingOut, own->bleedoutProgress, Indicators::BleedoutColor(own->bleedoutProgress),
           "BLEEDING OUT  " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
    }
    return;
  }
  engine::GameObject* rig = Inputs::shared(ctx).localPlayer.get();
  const ReviveInput* control = rig ? rig->getComponent<ReviveInput>() : nullptr;
  if (control && !Inputs::shared(ctx).localPlayerDowned) {
    if (const ReviveController* mate = control->reviving()) {
      show(State::Reviving, mate->reviveProgress, reviveColor, mate->ownerName());
      return;
    }
    // Looking for one in reach scans the scene: only while a team-mate is down.
    const auto& mates = GameController::shared(ctx).indicatorComps;
    const bool mateDown = std::any_of(mates.begin(), mates.end(), [](const engine::Ref<engine::Component>& c) {
      // The cast gives null for an empty reference or another component type, and both are passed
      // over.
      const auto* tag = dynamic_cast<const IndicatorComponent*>(c.get());
      return tag && tag->downed;
    });
    if (const ReviveController* mate = mateDown ? control->candidate() : nullptr) {
      show(State::CanRevive, mate->reviveProgress, reviveColor, mate->ownerName());
      return;
    }
  }
  show(State::Hidden, 0.f, reviveColor, "");
}

void ReviveUI::show(State state, float progress, engine::Vec4 fill, const std::string& detail) {
  state_ = state;
  progress_ = std::clamp(progress, 0.f, 100.f);
  const bool touch = UIController::shared(context()).touchScreen;
  // Reviving is included because hiding the button lets go of the input, which would drop the hold
  // in the middle of a revive.
  const bool button = touch && (state == State::CanRevive || state == State::Reviving);
  setActive(reviveButton.get(), button);
  if (!button) holdButton(false);  // a hidden button lets go
  setActive(panel.get(), state != State::Hidden);
  if (state == State::Hidden) return;
  setText(titleText, Title(state, touch ? std::string() : reviveKey()));
  setText(detailText, detail);
  // A revive nobody has started yet has no bar to show.
  setActive(bar.get(), !(state == State::CanRevive && progress_ <= 0.f));
  if (ui::Image* image = barFill.get()) {
    image->setColor(fill);
    engine::Vec3 scale = image->transform().localScale();
    // Progress 25 gives a quarter of the full width. The other two axes keep the scale they had.
    scale.x = progress_ * 0.01f;
    image->transform().setLocalScale(scale);
  }
}

}  // namespace bh
