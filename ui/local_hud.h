#pragma once
// The HUD's crosshair and the floating numbers of the local player's points,
// on the "LocalUI" object beside the UIController.
//
// - The crosshair (four bars at the screen's centre, built in code under
//   this object's canvas) shows while the local player has a gun in hand.
//   A gun with a crosshair part is handed the element and drives its size
//   and colour (it shrinks and fades while aimed, turns red over a target);
//   for any other gun it takes the HUD colour ("hud_color", re-read on the
//   settings-saved event) and hides while aiming down the sight.
// - Floating numbers for the points the local player scores come from the
//   scene's object pool ("Point" kind) when it has one, else from a small
//   pool of world texts this HUD makes and reuses.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Image;
}

namespace bh {

class WeaponController;

class LocalHUD : public engine::Component {
 public:
  // Layout, in canvas units of the 1280 x 720 reference.
  float crosshairSize = 24.f;      // tip to tip
  float crosshairThickness = 2.f;
  float crosshairGap = 6.f;        // empty middle
  // World height of a floating number from the HUD's own pool.
  float floatingPointSize = 0.2f;

  // The built crosshair (valid from creation on).
  engine::GameObject* crosshair = nullptr;
  std::array<ui::Image*, 4> crosshairBars{};

  engine::Vec4 hudColor() const { return hudColor_; }
  void ApplySettings();

  void onCreate() override;
  void onEnable() override;
  void onLateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void build();
  void refreshCrosshair(WeaponController* controller);
  // Places the four bars for a crosshair of `size` (tip to tip).
  void layoutCrosshair(float size);
  void showPoints(engine::Vec3 pos, std::int32_t points);
  engine::GameObject* ownPointObject();

  engine::Vec4 hudColor_{1.f, 1.f, 1.f, 1.f};
  bool crosshairDriven_ = false;  // by the crosshair part of the gun in hand
  float crosshairLaidOut_ = 0.f;
  std::vector<engine::Ref<engine::GameObject>> ownPoints_;
  engine::Subscription settingsSub_, pointsSub_;
};

}  // namespace bh
