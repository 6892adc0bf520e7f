#include "settings/virtual_mouse_click.h"

#include <algorithm>

#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/input/bindings.h"
#include "platform/input/context_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_system.h"
#include "settings/virtual_mouse_sub.h"

namespace bh {

using ui::PointerEventType;

namespace {

// An empty reference is skipped, so callers can send without checking whether anything was entered
// or pressed.
void send(const engine::Ref<engine::GameObject>& target, PointerEventType type, ui::PointerEventData& data) {
  if (engine::GameObject* o = target.get()) ui::executeEvent(*o, type, data);
}

}  // namespace

void VirtualMouseClick::onUpdate() {
  const input::InputState& raw = input::inputState(context());
  Interaction interaction = Interaction::None;
  if (raw.actionDown(input::actions::kInteract))
    interaction = Interaction::Press;
  else if (raw.actionUp(input::actions::kInteract))
    interaction = Interaction::Release;
  process(interaction);
}

// The events go out before the references are cleared, since these name the receivers. A second
// call finds them empty and sends nothing, so process can call this in every unlocked frame.
void VirtualMouseClick::releaseAll() {
  send(entered, PointerEventType::Exit, eventData);
  send(pressed, PointerEventType::Up, eventData);
  entered.reset();
  pressed.reset();
  eventData.pointerEnter.reset();
  eventData.pointerPress.reset();
  eventData.rawPointerPress.reset();
}

void VirtualMouseClick::hitTest() {
  ui::UiSystem& ui = ui::UiSystem::of(context());
  ui.layoutIfStale();
  const glm::vec2 centre = ui.screenSize() * 0.5f;

  eventData.reset();
  eventData.pointerId = ui::kMousePointerId;
  eventData.position = centre;
  eventData.pressPosition = centre;
  eventData.delta = {0, 0};
  eventData.clickCount = 1;

  raycastResults.clear();
  const std::vector<ui::GraphicRaycaster*>& active = ui.raycasters();
  for (const ui::GraphicRaycaster* r : active) ui.hitsOf(*r, centre, raycastResults);
  for (const VirtualMouseSub* sub : VirtualMouseSub::shared(context()).enabled) {
    const ui::GraphicRaycaster* r = sub->raycaster.get();
    // An active raycaster has been tested above already.
    if (r && std::find(active.begin(), active.end(), r) == active.end())
      ui.hitsOf(*r, centre, raycastResults, ui::UiSystem::RaycasterState::EvenSwitchedOff);
  }
  // Stable, so hits of equal depth keep the order in which they were collected, with the active
  // raycasters ahead of the extra ones.
  std::stable_sort(raycastResults.begin(), raycastResults.end(),
                   [](const ui::RaycastResult& a, const ui::RaycastResult& b) { return a.depth > b.depth; });
}

void VirtualMouseClick::process(Interaction interaction) {
  if (!Global::MouseLocked(context())) {
    releaseAll();
    return;
  }
  // The hover between a press and its release only tints controls: where
  // the interface is not drawn (a bot's headless client) the centre is
  // tested when E goes down or up, which is all a click depends on.
  if (interaction == Interaction::None && !ui::UiSystem::of(context()).drawnRecently()) return;

  hitTest();

  if (raycastResults.empty()) {
    if (entered) {
      send(entered, PointerEventType::Exit, eventData);
      entered.reset();
      eventData.pointerEnter.reset();
    }
    if (interaction == Interaction::Release && pressed) {
      send(pressed, PointerEventType::Up, eventData);
      pressed.reset();
      eventData.pointerPress.reset();
      eventData.rawPointerPress.reset();
    }
    return;
  }

  const ui::RaycastResult& hit = raycastResults.front();
  eventData.currentRaycast = hit;

  // Hover: the object that takes enter events, at or above the hit. Compared
  // by that object, so a hit on a button's label keeps the button entered
  // instead of leaving and re-entering it every frame.
  engine::GameObject* over = ui::eventHandler(hit.gameObject, PointerEventType::Enter);
  if (over != entered.get()) {
    send(entered, PointerEventType::Exit, eventData);
    entered = engine::makeRef(over);
    eventData.pointerEnter = entered;
    if (over) ui::executeEvent(*over, PointerEventType::Enter, eventData);
  }

  if (interaction == Interaction::Press) {
    engine::GameObject* down = ui::eventHandler(hit.gameObject, PointerEventType::Down);
    pressed = engine::makeRef(down);
    if (down) {
      eventData.pressRaycast = hit;
      eventData.pointerPress = pressed;
      eventData.rawPointerPress = pressed;
      eventData.pointerEnter = entered;
      ui::executeEvent(*down, PointerEventType::Down, eventData);
    }
  } else if (interaction == Interaction::Release && pressed) {
    send(pressed, PointerEventType::Up, eventData);
    if (pressed == entered) {
      if (engine::GameObject* clicked = ui::eventHandler(pressed.get(), PointerEventType::Click))
        ui::executeEvent(*clicked, PointerEventType::Click, eventData);
    }
    eventData.pointerPress.reset();
    eventData.rawPointerPress.reset();
    pressed.reset();
  }
}

}  // namespace bh
