#pragma once
// Name tags over the team-mates, on the HUD. Each frame every pooled tag is
// hidden, then (with a player camera and the "player_indicators" setting
// on) each registered player indicator takes a tag: the player's name, and
// while they are down an icon coloured from yellow towards red by their
// bleed-out progress. The tag sits where the player's position +
// `playerOffset` lands on screen when that is in front of the camera and
// inside the central 80 % of the screen; otherwise it is pinned to an
// ellipse-like box at 80 % of the half screen in the direction of the
// player (mirrored first when the player is behind the camera).
//
// Tags never cover each other nor the HUD's readouts listed in `keepClear`
// (the points, the perks, the ammo counter): a tag that would is moved
// up or down (away from the nearer screen edge) until it is clear.
//
// Tags are pooled: `playerIndicator` (from the screen's design, or built in
// code) is the first; more are built only when every tag is in use.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "player/player_camera_ui.h"

namespace bh::ui {
class Image;
class RectTransform;
class Text;
}  // namespace bh::ui

namespace bh {

class Indicators : public engine::Component, public PlayerCamLink {
 public:
  engine::Ref<engine::GameObject> playerCam;        // set by the player camera
  engine::Ref<engine::GameObject> indicatorCanvas;  // the tags' parent (fills the screen)
  engine::Ref<engine::GameObject> playerIndicator;  // the tag template, also the first pooled tag
  std::vector<engine::Ref<engine::GameObject>> pooledPlayerIndicators;
  std::vector<engine::Ref<engine::GameObject>> indicatorObjects;  // the players shown this frame
  engine::Vec3 playerOffset{0.f, 2.2f, 0.f};
  bool showPlayerIndicators = true;
  // Tags built in code: size and name font size in canvas units, the name's colour.
  engine::Vec2 tagSize{220.f, 64.f};
  float nameFontSize = 22.f;
  engine::Vec4 nameColor{1.f, 1.f, 1.f, 0.9f};
  // HUD pieces no tag may cover.
  std::vector<engine::Ref<ui::RectTransform>> keepClear;

  static constexpr engine::Vec4 kBleedStartColor{1.f, 0.92156863f, 0.015686275f, 1.f};
  static constexpr engine::Vec4 kBleedEndColor{1.f, 0.f, 0.f, 1.f};
  // The downed icon's colour at a bleed-out progress of 0..100.
  static engine::Vec4 BleedoutColor(float bleedoutProgress);
  // Where a tag goes, in pixels from the screen's centre, for a screen point
  // (pixels from the bottom-left, z the depth) on a `width` x `height` screen.
  static engine::Vec2 TagPosition(engine::Vec3 screenPoint, float width, float height);

  // A rectangle by its centre and half size (pixels from the screen centre).
  struct Box {
    engine::Vec2 centre{0.f};
    engine::Vec2 half{0.f};
  };
  // Moves each tag, in order, off the tags before it and off `keepClear`:
  // up when it is in the lower half of the screen, down in the upper half,
  // kept on a `width` x `height` screen.
  static void Separate(std::vector<Box>& tags, const std::vector<Box>& keepClear, float width, float height);

  void SetPlayerCam(engine::GameObject& camera) override { playerCam = engine::makeRef(&camera); }

  void onEnable() override;
  void onStart() override;
  void onLateUpdate() override;
  void onDisable() override;

 private:
  void readSetting();
  engine::GameObject* tag(size_t index);
  engine::GameObject& buildTag();
  void hideAll();
  // The keep-clear pieces shown now, in canvas units from the screen centre.
  std::vector<Box> keepClearBoxes(float width, float height, float toCanvas) const;

  engine::Subscription settingsSub_;
};

}  // namespace bh
