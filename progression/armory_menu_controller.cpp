/*
 * Runs the armory window and the 3D stage behind it. Creation builds the stage, hands its row and
 * models to the selector and the armory, and hides everything. Requests arrive through MenuWindows
 * and start fades, guarded by two flags: one for a fade in progress, one for the window being
 * open. The stage is a separate object tree, so this component also has to destroy it.
 */
#include "progression/armory_menu_controller.h"

#include <algorithm>
#include <cmath>

#include "core/menu_windows.h"
#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "progression/armory.h"
#include "progression/loadout_model_controller.h"
#include "progression/weapon_selector.h"

namespace bh {

ArmoryMenuController::Shared& ArmoryMenuController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

ArmoryMenuController* ArmoryMenuController::current(engine::GameContext& context) {
  return shared(context).current.get();
}

// Opening goes out as a request that a subscribed window answers, while closing needs a current
// window and otherwise does nothing.
void ArmoryMenuController::EventEnableArmory(engine::GameContext& context, bool enable) {
  if (enable) {
    MenuWindows::RequestArmory(context);
  } else if (ArmoryMenuController* window = current(context)) {
    window->DisableArmory();
  }
}

void ArmoryMenuController::onCreate() {
  if (!armory) armory = getComponent<Armory>();
  // The window's controls take pointers through its canvas's raycaster.
  if (getComponent<ui::Canvas>() && !getComponent<ui::GraphicRaycaster>()) gameObject().addComponent<ui::GraphicRaycaster>();
  // The stage exists before the row's selector wakes, so it finds the models.
  stage_ = buildArmoryStage(context());
  stageRoot_ = engine::makeRef(stage_.root);
  // A window that outlives scene loads keeps its stage with it.
  if (transform().root().gameObject().persistent()) stage_.root->markPersistent();
  if (auto* selector = getComponent<WeaponSelector>(); selector && !selector->weaponParent)
    selector->weaponParent = stage_.row;
  // Filled only when the data gave no list; the stage's models are in weapon SKU order, as
  // Armory's index lookup requires.
  if (armory && armory->weaponModelControllers.empty()) armory->weaponModelControllers = stage_.models;
  if (stage_.camera) stage_.camera->rect = stageRect;
  // Hidden from the start, so the window never shows for a frame.
  if (armoryMenuGroup) {
    armoryMenuGroup->setAlpha(0.f);
    armoryMenuGroup->setInteractable(false);
    armoryMenuGroup->gameObject().setActive(false);
  }
  setStageShown(false);
}

void ArmoryMenuController::onEnable() {
  request_ = MenuWindows::shared(context()).onRequestArmory.subscribe([this] { show(); });
}

void ArmoryMenuController::onDisable() { request_.reset(); }

void ArmoryMenuController::onStart() {
  shared(context()).current = engine::makeRef(this);
  // A missing image still gets an entry, which keeps the colours aligned with highlights by index.
  originalColor.clear();
  for (ui::Image* h : highlights) originalColor.push_back(h ? h->color() : engine::Vec4{1.f});
}

void ArmoryMenuController::onDestroy() {
  // Without this, listeners would go on believing the armory is open after its window was
  // destroyed.
  if (open_) MenuWindows::ArmoryEnabled(context(), false);
  if (engine::GameObject* root = stageRoot_.get()) engine::destroy(*root);
}

void ArmoryMenuController::setStageShown(bool shown) {
  // The stage's raw pointers are good only while its root lives, so the reference is checked
  // first. Hiding switches off just the camera and light; the models stay active.
  if (!stageRoot_.get()) return;
  if (stage_.camera) stage_.camera->setEnabled(shown);
  if (auto* light = stage_.root->getComponentInChildren<render::Light>(true)) light->setEnabled(shown);
}

void ArmoryMenuController::show() {
  if (busy || open_) return;
  startRoutine(fadeIn());
}

engine::Routine ArmoryMenuController::fadeIn() {
  busy = true;
  open_ = true;
  if (armoryMenuGroup) armoryMenuGroup->gameObject().setActive(true);
  setStageShown(true);
  if (armory) armory->RefreshBalance();
  MenuWindows::ArmoryEnabled(context(), true);
  if (armoryMenuGroup) {
    // At the default speed of 5 the fade takes about 0.2 seconds: a 0.02 second frame adds 0.1, so
    // roughly ten frames. Controls become interactable only afterwards.
    while (armoryMenuGroup->alpha() < 1.f) {
      armoryMenuGroup->setAlpha(armoryMenuGroup->alpha() + clock().deltaTime * fadeSpeed);
      co_await engine::nextFrame();
    }
    armoryMenuGroup->setInteractable(true);
  }
  busy = false;
}

void ArmoryMenuController::DisableArmory() {
  if (busy || !open_) return;
  startRoutine(fadeOut());
  // Listeners hear of the closing as the fade starts, not when it ends; isOpen() turns false only
  // at the end.
  MenuWindows::ArmoryEnabled(context(), false);
  if (armory) armory->SightCheck();
}

engine::Routine ArmoryMenuController::fadeOut() {
  busy = true;
  if (armoryMenuGroup) {
    // Switched off before the first step, so no control reacts while the window fades.
    armoryMenuGroup->setInteractable(false);
    while (armoryMenuGroup->alpha() > 0.f) {
      armoryMenuGroup->setAlpha(armoryMenuGroup->alpha() - clock().deltaTime * fadeSpeed);
      co_await engine::nextFrame();
    }
    armoryMenuGroup->gameObject().setActive(false);
  }
  setStageShown(false);
  open_ = false;
  busy = false;
}

void ArmoryMenuController::onUpdate() {
  // The sine over three, with its negative half cut off, gives a weight from 0 to 1/3: a pulse for
  // half of each 2.1 second period, then rest. A channel going from 0.2 towards 0.8 peaks at 0.4.
  const float w = std::clamp(std::sin(3.f * static_cast<float>(clock().time)) / 3.f, 0.f, 1.f);
  // Stops at the shortest list, so nothing is coloured before onStart has recorded the original
  // colours.
  for (std::size_t i = 0; i < highlights.size() && i < lightColor.size() && i < originalColor.size(); ++i)
    if (highlights[i]) highlights[i]->setColor(originalColor[i] + (lightColor[i] - originalColor[i]) * w);
}

}  // namespace bh
