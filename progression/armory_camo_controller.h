#pragma once
// The armory's camouflage panel: a camouflage is bought once (by choosing
// it) and then usable on every weapon; choosing an owned one stores it under
// "<weapon id>_CAMO" and raises onCamoChanged. The panel slides in only for
// an owned weapon.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class RectTransform;
}

namespace bh {

class CamoSelection;
class WeaponStatsController;

class ArmoryCamoController : public engine::Component {
 public:
  struct Shared {
    engine::Event<> onCamoChanged;  // a camouflage choice was stored
  };
  static Shared& shared(engine::GameContext& context);

  WeaponStatsController* stats = nullptr;
  ui::RectTransform* camoUI = nullptr;
  engine::Vec2 hiddenPos{0.f, -600.f};
  engine::Vec2 visiblePos{0.f, 0.f};
  engine::Vec2 targetPos{0.f, -600.f};
  float speed = 10.f;
  bool open = false;
  std::string currentSelectedWeaponSKU;
  std::int32_t currentSelectedWeaponIndex = 0;
  std::string currentSelectedCamo;
  std::vector<CamoSelection*> camoSelections;  // empty: the CamoSelections under camoUI

  void UpdateCamoUI();
  void SelectedWeapon(std::int32_t index);
  void SelectCamo(std::int32_t index);
  void ShowHideCamoUI(bool show);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
};

}  // namespace bh
