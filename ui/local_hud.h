#pragma once
// The local player's in-match screen, built in code when the component is
// created (on the "LocalUI" object the player set-up makes): a crosshair at
// the centre, the gun's ammo counter at the bottom right, the points and a
// health bar at the bottom left, the red damage overlay over everything and
// the centre-screen announcements of the HUDMessage queue on the same object.
// It only reads what other components publish (Inputs, the weapon
// controller on the local rig, the stored settings) and never sends.
//
// - Crosshair, ammo counter and points take the HUD colour ("hud_color",
//   an index into List::hudColors); the counter's font size is the stored
//   "ammo_count_size" times `ammoCounterScale`, and size 0 hides it. Both are
//   re-read on the settings-saved event.
// - The crosshair is shown while the local player has a gun in hand. A gun
//   with a crosshair part is handed the crosshair and drives its size and
//   colour (it shrinks and fades while aimed, turns red over a target); for
//   any other gun it hides while aiming down the sight.
// - Overlay alpha = `overlayMaxAlpha` x (1 - health / maximum health): it
//   rises as health drops, fades back as health regenerates, and is at its
//   strongest while downed (health 0).
// - Floating numbers for the points the local player scores come from the
//   scene's object pool ("Point" kind) when it has one, else from a small
//   pool of world texts this HUD makes and reuses.
// - The announcements go to this HUD's own big centre text unless the
//   HUDMessage on the object already has a text or fade group from data.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace bh::ui

namespace bh {

class HUDMessage;
class WeaponController;

class LocalHUD : public engine::Component {
 public:
  // Layout, in canvas units of the 1280 x 720 reference.
  float crosshairSize = 24.f;      // tip to tip
  float crosshairThickness = 2.f;
  float crosshairGap = 6.f;        // empty middle
  float ammoCounterScale = 0.3f;   // font size per point of "ammo_count_size"
  float pointsFontSize = 44.f;
  float messageFontSize = 56.f;
  engine::Vec4 overlayColor{0.8f, 0.f, 0.f, 1.f};
  float overlayMaxAlpha = 0.55f;
  engine::Vec4 healthColor{0.85f, 0.15f, 0.12f, 1.f};
  engine::Vec4 healthBackColor{0.f, 0.f, 0.f, 0.45f};
  // World height of a floating number from the HUD's own pool.
  float floatingPointSize = 0.2f;

  // The built screen (valid from creation on).
  ui::Canvas* playerUI = nullptr;
  ui::Image* screenBlood = nullptr;
  engine::GameObject* crosshair = nullptr;
  std::array<ui::Image*, 4> crosshairBars{};
  ui::Text* ammoText = nullptr;
  ui::Text* pointText = nullptr;
  ui::Image* healthBack = nullptr;
  ui::Image* healthFill = nullptr;
  ui::Text* messageText = nullptr;
  ui::CanvasGroup* messageGroup = nullptr;

  // The HUD colour and counter size in force (from the stored settings).
  engine::Vec4 hudColor() const { return hudColor_; }
  std::int32_t ammoCountSize() const { return ammoCountSize_; }
  // The overlay alpha for a health of `health` out of `maxHealth`.
  float overlayAlphaFor(float health, float maxHealth) const;

  void ApplySettings();

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onLateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void build();
  void wireMessages();
  void refresh();
  void refreshAmmo(WeaponController* controller);
  void refreshCrosshair(WeaponController* controller);
  // Places the four bars for a crosshair of `size` (tip to tip).
  void layoutCrosshair(float size);
  void showPoints(engine::Vec3 pos, std::int32_t points);
  engine::GameObject* ownPointObject();
  static void setText(ui::Text& text, std::string value);

  engine::Vec4 hudColor_{1.f, 1.f, 1.f, 1.f};
  std::int32_t ammoCountSize_ = 0;
  bool messagesWired_ = false;
  bool crosshairDriven_ = false;  // by the crosshair part of the gun in hand
  float crosshairLaidOut_ = 0.f;
  std::vector<engine::Ref<engine::GameObject>> ownPoints_;
  engine::Subscription settingsSub_, pointsSub_;
};

}  // namespace bh
