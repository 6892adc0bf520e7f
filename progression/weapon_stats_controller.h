#pragma once
// The armory's ratings panel: the names of the weapon, sight and camouflage
// in the middle and their rating bars, each bar's x scale easing towards its
// 0..1 rating every frame.
#include <string>

#include "platform/engine/component.h"

namespace bh::ui {
class RectTransform;
class Text;
}  // namespace bh::ui

namespace bh {

class WeaponStatsController : public engine::Component {
 public:
  float barSpeed = 8.f;
  ui::Text* weaponName = nullptr;
  ui::RectTransform* dmgBar = nullptr;
  ui::RectTransform* rpmBar = nullptr;
  ui::RectTransform* capBar = nullptr;
  ui::RectTransform* spreadBar = nullptr;
  ui::Text* sightName = nullptr;
  ui::RectTransform* zoomBar = nullptr;
  ui::Text* camoName = nullptr;

  std::string wName, sName, cName;
  float damage = 0.f, rpm = 0.f, capacity = 0.f, spread = 0.f, zoom = 0.f;

  void Name(std::string v) { wName = std::move(v); }
  void Damage(float v) { damage = v; }
  void Rpm(float v) { rpm = v; }
  void Capacity(float v) { capacity = v; }
  void Spread(float v) { spread = v; }
  void SightName(std::string v) { sName = std::move(v); }
  void Zoom(float v) { zoom = v; }
  void CamoName(std::string v) { cName = std::move(v); }

  void onUpdate() override;
};

}  // namespace bh
