/*
 * Runs the hold-to-buy of the world stations and passes their other clicks on as events or menu
 * requests. StartUpgrade asks the player's UpgradeLink for permission and sets the hold state,
 * onUpdate fills the progress and raises onUpgradeFinished at 100, and EndUpgrade clears the state
 * whether the hold was completed, released or cut off by going down. No points are taken here.
 * SendUpgradeBar has to come before StartUpgrade so that the progress has a bar to show on.
 */
#include "economy/world_ui_input_controller.h"

#include "core/menu_windows.h"
#include "economy/purchase_controller.h"
#include "economy/upgrade_link.h"
#include "platform/engine/context.h"
#include "platform/render/animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "player/player_setup.h"
#include "settings/inputs.h"

namespace bh {

WorldUIInputController::Shared& WorldUIInputController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

void WorldUIInputController::onStart() {
  upgradeSpeed = upgradeSpeedNormal;
  findUpgradeController();
}

void WorldUIInputController::onEnable() {
  localPlayerSub_ = PlayerSetup::shared(context()).onLocalPlayerActive.subscribe([this] { liveUpgradeController(); });
  // The waiting text would show through the settings window.
  settingsSub_ = MenuWindows::shared(context()).onEnableSettingsMenu.subscribe([this](bool open) {
    if (ui::Canvas* canvas = waitingUI.get()) canvas->setEnabled(!open);
  });
}

void WorldUIInputController::onDisable() {
  localPlayerSub_.reset();
  settingsSub_.reset();
}

// Leaves the current link untouched when no rig or link is found, so a failed search can simply be
// tried again later.
void WorldUIInputController::findUpgradeController() {
  engine::GameObject* rig = context().scenes().findWithTag("LocalPlayer");
  UpgradeLink* link = rig ? rig->getComponent<UpgradeLink>() : nullptr;
  if (!link) return;
  upgradeController = foundLink_ = link;
  // The link is a bare pointer and cannot tell that its object is gone; this reference to the same
  // component becomes empty and can.
  upgradeComponent_ = engine::makeRef(dynamic_cast<engine::Component*>(link));
}

UpgradeLink* WorldUIInputController::liveUpgradeController() {
  // The rig of a respawned player is a new object: the controller found on
  // the old one is gone with it.
  if (upgradeController && upgradeController == foundLink_ && !upgradeComponent_) upgradeController = nullptr;
  if (!upgradeController) findUpgradeController();
  return upgradeController;
}

void WorldUIInputController::EventRequestPurchase(const std::string& sku) { shared(context()).onRequestPurchase.raise(sku); }

void WorldUIInputController::SendUpgradeBar(ui::RectTransform* bar) { currentBar = engine::makeRef(bar); }

void WorldUIInputController::StartUpgrade(const std::string& sku) {
  UpgradeLink* upgrades = liveUpgradeController();
  if (!upgrades) {
    log().warning("no upgrade controller on the local player; {} cannot be held", sku);
    return;
  }
  if (!upgrades->CanBuyUpgrade(sku)) {
    // A refusal appears on the control only for missing points; a perk already owned or a gun at
    // its top level ends the press without one, if the points suffice.
    if (!upgrades->CanAfford(sku)) PurchaseController::RefusePurchase(context(), sku);
    return;
  }
  upgradeProgress = 0;
  currentUpgradeSku = sku;
  Inputs::shared(context()).buyingUpgrade = true;
  upgrading = true;
  const std::pair<const char*, render::Animation*> anims[] = {
      {"HEALTH", healthAnim.get()}, {"FALL", fallAnim.get()},   {"CARRY", carryAnim.get()},
      {"SPEED", speedAnim.get()},   {"HANDS", handsAnim.get()},
  };
  for (const auto& [key, anim] : anims) {
    // Plays the animation of the first word found in the sku; a weapon sku without any of these
    // words plays none.
    if (sku.find(key) == std::string::npos) continue;
    if (anim) anim->play();
    break;
  }
}

// May run twice for one hold, at completion and again on release; the second run finds the state
// already cleared.
void WorldUIInputController::EndUpgrade() {
  upgrading = false;
  upgradeProgress = 0;
  currentUpgradeSku.clear();
  Inputs::shared(context()).buyingUpgrade = false;
  if (ui::RectTransform* bar = currentBar.get()) bar->transform().setLocalScale({0, 1, 1});
  currentBar.reset();
}

void WorldUIInputController::onUpdate() {
  // The bar is tested too, because a refused press leaves one set without a hold under way.
  if (Inputs::shared(context()).localPlayerDowned && (upgrading || currentBar)) EndUpgrade();
  if (upgrading) {
    // The fixed step's length, once per frame, as the stations always filled.
    upgradeProgress += clock().fixedDeltaTime * upgradeSpeed;
    if (upgradeProgress >= 100) {
      upgradeProgress = 100;
      // Copied because EndUpgrade clears currentUpgradeSku, and a listener that ended the hold
      // would otherwise empty the string it was handed.
      const std::string sku = currentUpgradeSku;
      shared(context()).onUpgradeFinished.raise(sku);
      EndUpgrade();
    }
  }
  // Progress 45 scales the bar to 0.45 of its width. After a completed hold currentBar is empty,
  // so the reset scale of 0 stands.
  if (ui::RectTransform* bar = currentBar.get()) bar->transform().setLocalScale({upgradeProgress * 0.01f, 1, 1});
}

// With a fixed step of 0.02, a frame adds 20 * 0.02 = 0.4 normally and 80 * 0.02 = 1.6 with the
// perk, so a hold takes about 250 frames or 63. A change during a hold applies to what remains.
void WorldUIInputController::ChangeUpgradeSpeed(bool hasPerk) {
  upgradeSpeed = hasPerk ? upgradeSpeedUpgraded : upgradeSpeedNormal;
}

void WorldUIInputController::OpenSettings() { MenuWindows::RequestSettings(context()); }

void WorldUIInputController::OpenChat() { MenuWindows::RequestChat(context()); }

}  // namespace bh
