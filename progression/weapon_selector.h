#pragma once
// The armory's row of weapon models: which weapon sits in the middle, the
// browse to another one, the end-of-row bounce, turning the model in the
// middle by dragging over the stage, and the sight chosen for the selected
// weapon (stored under "<weapon id>_SIGHT", then onChangedSight).
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class Image;
class Text;
}  // namespace bh::ui

namespace bh {

class Armory;
class ArmoryCamoController;

class WeaponSelector : public engine::Component {
 public:
  struct Shared {
    engine::Event<> onChangedSight;  // a sight choice was stored
  };
  static Shared& shared(engine::GameContext& context);

  engine::Transform* weaponParent = nullptr;  // children in order: the models
  std::vector<ui::Image*> selectionBars;
  engine::Vec4 selectedColor{1.f, 0.78f, 0.2f, 1.f};
  engine::Vec4 deselectedColor{0.35f, 0.37f, 0.42f, 1.f};
  ui::Text* sightIcon = nullptr;  // the chosen sight's name
  // Where pointer drags over the stage are taken from (an EventTrigger is
  // added to it).
  engine::GameObject* dragArea = nullptr;

  std::vector<engine::Transform*> weapons;
  std::vector<engine::Vec3> weaponPositions;
  engine::Transform* selectedWeapon = nullptr;
  std::int32_t selectedWeaponIndex = 0;
  std::int32_t browsWeaponIndex = 0;
  engine::Vec3 lastPos{-1.f, 0.f, 0.f};
  engine::Vec3 selectedPos{0.f, 0.f, 0.f};
  engine::Vec3 nextPos{1.f, 0.f, 0.f};
  float moveSpeed = 5.f;
  float rotationSpeed = 15.f;  // degrees per unit of pointer movement
  float pointerUnitPixels = 10.f;  // window pixels of drag that make one unit
  float bounceTime = 0.03f;
  float browseSpeed = 0.06f;
  std::int32_t selectedSight = 0;
  std::int32_t sightsAmount = 4;

  void NextWeapon();
  void LastWeapon();
  void SpecificWeapon(std::int32_t index);
  void ChangeSight(std::int32_t step);
  void ChangeSightSpecific(std::int32_t index);
  void ChangedSelection();
  bool browsing() const { return browsing_; }

  void onCreate() override;
  void onStart() override;
  void onFixedUpdate() override;

 private:
  void storeSight();
  void showSightIcon();
  void bounce(std::size_t model, engine::Vec3 out);
  engine::Routine browse();
  Armory* armory();
  ArmoryCamoController* camo();

  bool browsing_ = false;
  engine::Vec2 pendingDrag_{0.f};
};

}  // namespace bh
