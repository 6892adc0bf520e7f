#pragma once
// The receiver of every world-space station control, on the scene object
// tagged "WorldUIController": a click asks to buy an id (onRequestPurchase,
// heard by the local purchase controller), a held perk or weapon-upgrade
// control fills a progress bar and raises onUpgradeFinished when it is full
// (heard by the local upgrade controller, which charges then). Releasing
// early, or the local player going down, cancels the hold without a charge.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::render {
class Animation;
}
namespace bh::ui {
class Canvas;
class RectTransform;
}  // namespace bh::ui

namespace bh {

class UpgradeLink;

class WorldUIInputController : public engine::Component {
 public:
  struct Shared {
    engine::Event<const std::string&> onRequestPurchase;
    engine::Event<const std::string&> onUpgradeFinished;
  };
  static Shared& shared(engine::GameContext& context);

  // The local player's, found once it is active (again after a respawn:
  // a rig that went is forgotten).
  UpgradeLink* upgradeController = nullptr;
  std::string currentUpgradeSku;             // empty while no hold is under way
  engine::Ref<ui::RectTransform> currentBar;
  float upgradeProgress = 0;  // 0..100
  float upgradeSpeedNormal = 20;
  float upgradeSpeedUpgraded = 80;
  float upgradeSpeed = 20;
  bool upgrading = false;
  engine::Ref<render::Animation> healthAnim, fallAnim, carryAnim, speedAnim, handsAnim;  // optional
  engine::Ref<ui::Canvas> waitingUI;                                                     // optional

  // Bound to the stations' controls.
  void EventRequestPurchase(const std::string& sku);
  void SendUpgradeBar(ui::RectTransform* bar);
  void StartUpgrade(const std::string& sku);
  void EndUpgrade();
  void OpenSettings();
  void OpenChat();

  // The hands perk makes holds fill at upgradeSpeedUpgraded.
  void ChangeUpgradeSpeed(bool hasPerk);

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  void findUpgradeController();
  UpgradeLink* liveUpgradeController();
  engine::Subscription localPlayerSub_, settingsSub_;
  engine::Ref<engine::Component> upgradeComponent_;  // upgradeController as found on the rig
  UpgradeLink* foundLink_ = nullptr;
};

}  // namespace bh
