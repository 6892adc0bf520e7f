/*
 * Turns a click on a control into a call on one of the armory's components. The operation's text
 * is parsed once at creation and kept as an enum; the click then walks up to the window and
 * dispatches on that value. Receivers are looked up per click, so none are held between clicks,
 * and an absent one makes the click do nothing.
 */
#include "progression/armory_ui_action.h"

#include <array>
#include <utility>

#include "platform/engine/context.h"
#include "platform/ui/button.h"
#include "progression/armory.h"
#include "progression/armory_camo_controller.h"
#include "progression/armory_menu_controller.h"
#include "progression/weapon_selector.h"

namespace bh {

// Matches the exact spelling, case included; other text, empty text among it, gives None. A new
// operation needs an enum value, a row here with the array size raised, and a case in run().
ArmoryUIAction::Operation ArmoryUIAction::parse(const std::string& name) {
  static constexpr std::array<std::pair<std::string_view, Operation>, 10> kNames{{
      {"NextWeapon", Operation::NextWeapon},
      {"LastWeapon", Operation::LastWeapon},
      {"SpecificWeapon", Operation::SpecificWeapon},
      {"ChangeSight", Operation::ChangeSight},
      {"ChangeSightSpecific", Operation::ChangeSightSpecific},
      {"UnlockWeapon", Operation::UnlockWeapon},
      {"UnlockSight", Operation::UnlockSight},
      {"ShowHideCamoUI", Operation::ShowHideCamoUI},
      {"SelectCamo", Operation::SelectCamo},
      {"DisableArmory", Operation::DisableArmory},
  }};
  for (const auto& [n, op] : kNames)
    if (n == name) return op;
  return Operation::None;
}

void ArmoryUIAction::onCreate() {
  op_ = parse(operation);
  // Returning here leaves the control without a listener, so a misspelt name shows up as a log
  // entry and a dead button.
  if (op_ == Operation::None) {
    log().error("ArmoryUIAction on {}: unknown operation '{}'", name(), operation);
    return;
  }
  auto* button = getComponent<ui::Button>();
  // Data may leave the button out; one is added so the control can still be clicked.
  if (!button) button = &gameObject().addComponent<ui::Button>();
  button->onClick.addListener(*this, [this] { run(); });
}

void ArmoryUIAction::run() {
  auto* window = getComponentInParent<ArmoryMenuController>(true);
  if (!window) {
    log().error("ArmoryUIAction on {}: no armory window above it", name());
    return;
  }
  engine::GameObject& root = window->gameObject();
  auto* selector = root.getComponent<WeaponSelector>();
  auto* armory = root.getComponent<Armory>();
  auto* camo = root.getComponent<ArmoryCamoController>();
  switch (op_) {
    case Operation::NextWeapon: if (selector) selector->NextWeapon(); break;
    case Operation::LastWeapon: if (selector) selector->LastWeapon(); break;
    case Operation::SpecificWeapon: if (selector) selector->SpecificWeapon(argument); break;
    case Operation::ChangeSight: if (selector) selector->ChangeSight(argument); break;
    case Operation::ChangeSightSpecific: if (selector) selector->ChangeSightSpecific(argument); break;
    case Operation::UnlockWeapon: if (armory) armory->UnlockWeapon(); break;
    case Operation::UnlockSight: if (armory) armory->UnlockSight(); break;
    // Any non-zero argument passes true, so 2 acts like 1.
    case Operation::ShowHideCamoUI: if (camo) camo->ShowHideCamoUI(argument != 0); break;
    case Operation::SelectCamo: if (camo) camo->SelectCamo(argument); break;
    case Operation::DisableArmory: window->DisableArmory(); break;
    case Operation::None: break;
  }
}

}  // namespace bh
