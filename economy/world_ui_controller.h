#pragma once
// The world-space canvases of a match, on the object tagged
// "WorldUIController": every canvas group under canvasesToHide fades in
// within maxDistance of the local player's camera (and is inactive beyond),
// hides or turns round when the player stands behind it; the wave labels
// show "WAVE n" or "PAUSED"; the in-world leaderboard shows the scores
// manager's table; the weapon-upgrade station shows the price of the next
// level of the gun in hand.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "player/player_camera_ui.h"

namespace bh::ui {
class CanvasGroup;
class Text;
}  // namespace bh::ui

namespace bh {

class ScoresManager;
class WorldCanvasGroupSettings;

class WorldUIController : public engine::Component, public WorldUILocalPlayerLink {
 public:
  engine::Ref<engine::GameObject> canvasesToHide;
  std::vector<engine::Ref<ui::CanvasGroup>> worldCanvases;  // collected when first active
  std::vector<engine::Ref<engine::GameObject>> worldCanvasesTr;
  std::vector<engine::Ref<WorldCanvasGroupSettings>> worldCanvasesSettings;
  std::vector<engine::Quat> worldCanvasesOriginalRot;
  std::vector<engine::Ref<ui::Text>> roundDisplays;
  engine::Ref<engine::GameObject> localPlayer;  // the local player's camera
  float maxDistance = 5;
  std::vector<engine::Ref<ui::Text>> weaponUpgradePriceText;  // only the first is used
  engine::Ref<ScoresManager> sm;
  float leaderboardUpdateTime = 0.5f;
  std::vector<engine::Ref<engine::GameObject>> leadBg;
  std::vector<engine::Ref<ui::Text>> leadPlayers, leadScores, leadKills, leadRevives;

  void SetLocalPlayer(engine::Transform& camera) override;
  // Subscribed to the round director's onRoundDataChanged while enabled.
  void RoundDataChanged(bool roundStarted);
  void RefreshLeaderboard();

  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void updateCanvas(size_t index, engine::Vec3 viewer);
  engine::Routine leaderboard();
  engine::Subscription roundSub_;
};

}  // namespace bh
