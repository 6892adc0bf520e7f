/*
 * Turns pointer events on a station control into calls on the WorldUIInputController, chosen by
 * the operation string. A click is one call, while a hold is a pair: the press sends the bar and
 * then the sku, the release ends the hold. Refusals come back the other way, through
 * PurchaseEvents, and are matched by sku. The control then swaps its look for a while, with
 * refusedUntil_ serving both as the deadline and as the mark that a refusal is on show.
 */
#include "economy/world_ui_action.h"

#include "economy/world_ui_input_controller.h"
#include "platform/engine/context.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "weapons/purchase_events.h"

namespace bh {

using ui::PointerEventType;

// The match is exact, including case; any other string becomes None, which onStart reports and a
// click ignores.
WorldUIAction::Operation WorldUIAction::parse(const std::string& name) {
  if (name == "EventRequestPurchase") return Operation::EventRequestPurchase;
  if (name == "StartUpgrade") return Operation::StartUpgrade;
  if (name == "OpenSettings") return Operation::OpenSettings;
  if (name == "OpenChat") return Operation::OpenChat;
  return Operation::None;
}

void WorldUIAction::onCreate() {
  ui::Selectable* control = getComponent<ui::Selectable>();
  // An existing Selectable of another kind is kept; a Button is added only when there is none.
  if (!control) control = &gameObject().addComponent<ui::Button>();
  control_ = engine::makeRef(control);
}

void WorldUIAction::onStart() {
  if (parse(operation) == Operation::None) log().error("world control {}: unknown operation \"{}\"", name(), operation);
  if (!label) label = engine::makeRef(getComponentInChildren<ui::Text>(true));
}

void WorldUIAction::onEnable() {
  const Operation op = parse(operation);
  // The other operations buy nothing, so they have no refusal to listen for.
  if (op != Operation::EventRequestPurchase && op != Operation::StartUpgrade) return;
  refusedSub_ = PurchaseEvents::of(context()).onPurchaseRefused.subscribe([this](const std::string& refused) {
    if (refused == sku) ShowRefusal();
  });
}

void WorldUIAction::onDisable() {
  refusedSub_.reset();
  // Puts the normal look back at once, so a control disabled in mid-refusal does not keep the
  // refusal text.
  endRefusal();
}

void WorldUIAction::onUpdate() {
  if (showingRefusal() && clock().time >= refusedUntil_) endRefusal();
}

void WorldUIAction::ShowRefusal() {
  if (!label) label = engine::makeRef(getComponentInChildren<ui::Text>(true));
  ui::Text* text = label.get();
  auto* image = getComponent<ui::Image>();
  // The look is saved on the first refusal only. A second one arriving while the first is on show
  // would otherwise save the refusal text and colours as the normal look.
  if (!showingRefusal()) {
    if (text) {
      savedText_ = text->text();
      savedTextColor_ = text->color();
      savedFontSize_ = text->fontSize();
    }
    if (image) savedImageColor_ = image->color();
  }
  // A repeated refusal restarts the time: with 1.5 seconds, refusals at 10.0 and 11.0 end at the
  // first update from 12.5 on.
  refusedUntil_ = clock().time + refusedSeconds;
  if (text) {
    text->setText(refusedText);
    text->setColor(refusedColor);
    // The caption was sized for "BUY [E]": the longer line gets a smaller
    // font, so it stays on one line.
    text->setFontSize(savedFontSize_ * 0.62f);
  }
  if (image) image->setColor(refusedImageColor);
}

void WorldUIAction::endRefusal() {
  if (!showingRefusal()) return;
  refusedUntil_ = 0.0;
  if (ui::Text* text = label.get()) {
    text->setText(savedText_);
    text->setColor(savedTextColor_);
    text->setFontSize(savedFontSize_);
  }
  if (auto* image = getComponent<ui::Image>()) image->setColor(savedImageColor_);
}

// A hold needs the press and the release and takes no click; the rest, unknown operations
// included, take the click alone.
std::uint32_t WorldUIAction::handledEvents() const {
  return parse(operation) == Operation::StartUpgrade
             ? static_cast<std::uint32_t>(PointerEventType::Down) | static_cast<std::uint32_t>(PointerEventType::Up)
             : static_cast<std::uint32_t>(PointerEventType::Click);
}

// Should the control be gone, the state of the canvas groups decides alone.
bool WorldUIAction::usable() const {
  if (const ui::Selectable* control = control_.get()) return control->isInteractable();
  return ui::groupStateOf(gameObject()).interactable;
}

WorldUIInputController* WorldUIAction::receiver() {
  // Looked up on first use and again whenever the reference is empty, so a controller that appears
  // later is still found.
  if (!receiver_) {
    engine::GameObject* controller = context().scenes().findWithTag("WorldUIController");
    receiver_ = engine::makeRef(controller ? controller->getComponent<WorldUIInputController>() : nullptr);
    if (!receiver_) log().warning("world control {}: no WorldUIInputController on the \"WorldUIController\"", name());
  }
  return receiver_.get();
}

void WorldUIAction::onPointerClick(ui::PointerEventData&) {
  if (!usable()) return;
  WorldUIInputController* target = receiver();
  if (!target) return;
  switch (parse(operation)) {
    case Operation::EventRequestPurchase: target->EventRequestPurchase(sku); break;
    case Operation::OpenSettings: target->OpenSettings(); break;
    case Operation::OpenChat: target->OpenChat(); break;
    default: break;
  }
}

void WorldUIAction::onPointerDown(ui::PointerEventData&) {
  if (!usable()) return;
  WorldUIInputController* target = receiver();
  if (!target) return;
  // Set before the hold is known to be allowed. If StartUpgrade refuses, the release still calls
  // EndUpgrade, which lets go of the bar sent here.
  holding_ = true;
  target->SendUpgradeBar(bar.get());
  target->StartUpgrade(sku);
}

void WorldUIAction::onPointerUp(ui::PointerEventData&) {
  // Only the control that started a hold ends it.
  if (!holding_) return;
  // Does not ask usable(): a control that stopped being interactable during the hold must still be
  // able to end it.
  holding_ = false;
  if (WorldUIInputController* target = receiver()) target->EndUpgrade();
}

}  // namespace bh
