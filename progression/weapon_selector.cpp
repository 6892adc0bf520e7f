/*
 * Drives browsing through the weapon row and the choice of sight. A selection change only sets
 * target positions and informs the armory, the camouflage controller and the bars; onFixedUpdate
 * then glides the models towards those targets and applies collected drags. The sight is stored
 * per weapon, and each selection change reloads it, which in turn raises the event the models
 * listen to. weaponParent must have its children before onCreate, since that is where they are
 * gathered.
 */
#include "progression/weapon_selector.h"

#include <algorithm>

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "economy/inventory.h"
#include "platform/engine/context.h"
#include "platform/ui/event_data.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_behaviour.h"
#include "progression/armory.h"
#include "progression/armory_camo_controller.h"

namespace bh {

WeaponSelector::Shared& WeaponSelector::shared(engine::GameContext& context) { return context.state<Shared>(); }

Armory* WeaponSelector::armory() { return getComponent<Armory>(); }
ArmoryCamoController* WeaponSelector::camo() { return getComponent<ArmoryCamoController>(); }

void WeaponSelector::onCreate() {
  weapons.clear();
  weaponPositions.clear();
  if (weaponParent) {
    // Child order is taken as weapon order, so child i must be the model of List::weaponSKUs[i].
    for (engine::Transform* child : weaponParent->children()) {
      weapons.push_back(child);
      weaponPositions.push_back(nextPos);
      child->setLocalPosition(nextPos);
    }
  }
  if (dragArea) {
    auto* trigger = dragArea->getComponent<ui::EventTrigger>();
    if (!trigger) trigger = &dragArea->addComponent<ui::EventTrigger>();
    // Drags are only summed here and applied in the next fixed update, so several events between
    // two updates add up. The lower bound on the divisor prevents a division by zero.
    trigger->on(ui::PointerEventType::Drag).addListener(*this, [this](ui::PointerEventData& d) {
      // Window pixels, y down: up the screen is a positive vertical movement.
      pendingDrag_ += engine::Vec2{d.delta.x, -d.delta.y} / std::max(pointerUnitPixels, 1e-3f);
    });
  }
}

void WeaponSelector::onStart() {
  ChangedSelection();
  ChangeSight(0);
}

// Weapons before the selected one go to lastPos and those after it to nextPos: with index 2 of 5,
// models 0 and 1 wait at lastPos, 3 and 4 at nextPos. The index must be valid for
// List::weaponSKUs, which is read without a check below.
void WeaponSelector::ChangedSelection() {
  const auto sel = static_cast<std::size_t>(selectedWeaponIndex);
  for (std::size_t i = 0; i < weaponPositions.size(); ++i)
    weaponPositions[i] = i < sel ? lastPos : i == sel ? selectedPos : nextPos;
  selectedWeapon = sel < weapons.size() ? weapons[sel] : nullptr;
  if (Armory* a = armory()) a->SelectedWeapon(selectedWeaponIndex);
  if (ArmoryCamoController* c = camo()) c->SelectedWeapon(selectedWeaponIndex);
  for (std::size_t i = 0; i < selectionBars.size(); ++i)
    if (selectionBars[i]) selectionBars[i]->setColor(i == sel ? selectedColor : deselectedColor);
  const std::string_view id = List::weaponSKUs[sel];
  ChangeSightSpecific(UPlayerPrefs::GetInt(context(), List::sightKey(id)));
}

// Signals the end of the row by sending the model off its place and, after bounceTime, calling it
// back.
void WeaponSelector::bounce(std::size_t model, engine::Vec3 out) {
  if (model >= weaponPositions.size()) return;
  weaponPositions[model] = out;
  invoke(
      [this, model] {
        // The selection may have moved during the delay; the target set by ChangedSelection must
        // then stand.
        if (model < weaponPositions.size() && model == static_cast<std::size_t>(selectedWeaponIndex))
          weaponPositions[model] = selectedPos;
      },
      bounceTime);
}

void WeaponSelector::NextWeapon() {
  if (browsing_) return;
  const auto last = static_cast<std::int32_t>(List::weaponSKUs.size()) - 1;
  if (selectedWeaponIndex >= last) {
    bounce(static_cast<std::size_t>(last), lastPos);
    return;
  }
  // Called while the old weapon is still selected, so it has to stay ahead of the index change.
  if (Armory* a = armory()) a->SightCheck();
  ++selectedWeaponIndex;
  ChangedSelection();
}

void WeaponSelector::LastWeapon() {
  if (browsing_) return;
  if (selectedWeaponIndex <= 0) {
    bounce(0, nextPos);
    return;
  }
  if (Armory* a = armory()) a->SightCheck();
  --selectedWeaponIndex;
  ChangedSelection();
}

void WeaponSelector::SpecificWeapon(std::int32_t index) {
  const auto count = static_cast<std::int32_t>(List::weaponSKUs.size());
  if (index < 0 || index >= count) {
    log().warning("Armory: no weapon {} to browse to", index);
    return;
  }
  if (Armory* a = armory()) a->SightCheck();
  browsWeaponIndex = index;
  // During a browse only the target changes, and the running routine heads for it; a second
  // routine would step the same index twice.
  if (!browsing_ && browsWeaponIndex != selectedWeaponIndex) startRoutine(browse());
}

// Steps one weapon at a time so the ones between pass by: from 2 to 5 it selects 3, 4 and 5,
// waiting between steps but not after the last. The target is read again after each wait, so a new
// one can even reverse the direction.
engine::Routine WeaponSelector::browse() {
  browsing_ = true;
  while (selectedWeaponIndex != browsWeaponIndex) {
    selectedWeaponIndex += browsWeaponIndex > selectedWeaponIndex ? 1 : -1;
    ChangedSelection();
    if (selectedWeaponIndex != browsWeaponIndex) co_await engine::waitSeconds(browseSpeed);
  }
  browsing_ = false;
}

void WeaponSelector::ChangeSight(std::int32_t step) {
  // Stops at the ends instead of wrapping: with sightsAmount 4, stepping +1 from 3 stays at 3. The
  // inner max keeps the range valid when the amount is 0.
  selectedSight = std::clamp(selectedSight + step, 0, std::max(sightsAmount - 1, 0));
  if (Armory* a = armory()) a->SelectedSight(selectedSight);
  storeSight();
  showSightIcon();
}

void WeaponSelector::ChangeSightSpecific(std::int32_t index) {
  // A stored index from outside the list counts as no sight.
  selectedSight = index >= 0 && index < sightsAmount ? index : 0;
  storeSight();
  if (Armory* a = armory()) a->SelectedSight(selectedSight);
  showSightIcon();
}

void WeaponSelector::storeSight() {
  const auto sel = static_cast<std::size_t>(std::clamp<std::int32_t>(selectedWeaponIndex, 0, 12));
  // Stored before the event is raised, because the listening models read this key to learn the new
  // sight.
  UPlayerPrefs::SetInt(context(), List::sightKey(List::weaponSKUs[sel]), selectedSight);
  shared(context()).onChangedSight.raise();
}

void WeaponSelector::showSightIcon() {
  if (!sightIcon) return;
  sightIcon->setText(Inventory::ReturnName(std::string(List::sightSKUs[static_cast<std::size_t>(selectedSight)])));
}

void WeaponSelector::onFixedUpdate() {
  if (selectedWeapon && (pendingDrag_.x != 0.f || pendingDrag_.y != 0.f)) {
    // Sideways movement turns the model about the vertical axis and vertical movement tilts it.
    // The sum is then cleared so a drag is applied once.
    selectedWeapon->rotate(engine::Vec3{pendingDrag_.y * rotationSpeed, -pendingDrag_.x * rotationSpeed, 0.f}, true);
    pendingDrag_ = engine::Vec2{0.f};
  }
  // The share of the remaining gap covered per step: 0.02 s at speed 5 gives 0.1, so the model
  // slows as it arrives. The cap at 1 prevents overshooting.
  const float t = std::clamp(clock().fixedDeltaTime * moveSpeed, 0.f, 1.f);
  for (std::size_t i = 0; i < weapons.size() && i < weaponPositions.size(); ++i) {
    const engine::Vec3 p = weapons[i]->localPosition();
    weapons[i]->setLocalPosition(p + (weaponPositions[i] - p) * t);
  }
}

}  // namespace bh
