#pragma once
// Binds a control of the armory window to one of its operations, as the
// window's data says: "NextWeapon", "LastWeapon", "SpecificWeapon"
// (argument: index), "ChangeSight" (argument: +1 or -1),
// "ChangeSightSpecific" (index), "UnlockWeapon", "UnlockSight",
// "ShowHideCamoUI" (argument 1 toggles, 0 closes), "SelectCamo" (index),
// "DisableArmory". The button on the same object runs it; the receivers
// are found on the window's root.
#include <cstdint>
#include <string>

#include "platform/engine/component.h"

namespace bh {

class ArmoryUIAction : public engine::Component {
 public:
  enum class Operation {
    None, NextWeapon, LastWeapon, SpecificWeapon, ChangeSight, ChangeSightSpecific,
    UnlockWeapon, UnlockSight, ShowHideCamoUI, SelectCamo, DisableArmory
  };

  std::string operation;
  std::int32_t argument = 0;

  static Operation parse(const std::string& name);
  void run();

  void onCreate() override;

 private:
  Operation op_ = Operation::None;
};

}  // namespace bh
